#!/usr/bin/env python3
"""TLV35's live map and sunclock side by side, each in a display of its own.

vs-sunclock.py BUILD WORKDIR [SIZE ...]

For each size (default 640x480 1280x960 1920x1440) and each program it starts
an Xvfb of that size (with openbox on it for the full-screen sizes, so that
F11's full screen is a real one), starts the program and measures, RUNS
times (default 3):

  start-up   wall time from the start until the program first waits: the
             start of the first QUIET ms (default 300) in which its threads'
             CPU time (/proc/PID/task/*/schedstat, read each millisecond)
             grew by under 2 % of a core, taken as the end of its first
             whole frame
  memory     peak resident size (VmHWM) once started
  keys       CPU per key, all threads, around COUNT (default 50) xdotool
             presses DELAY (default 40) ms apart, with what waiting as long
             costs it taken off: TLV35's T (a redraw), 1 2 3 (a map switch),
             x (a key that does nothing); sunclock's m (a redraw)

and prints the medians and TLV35's figures as ratios of sunclock's. TLV35
runs from BUILD/apps/tlv35 in a copy of WORKDIR (a folder with data/'s
files), at 640x480 and 1280x960 in its window of that size and at larger
sizes full screen (F11); sunclock as `sunclock -map -mapgeom WxH`. The bare
SDL window (BUILD/bench/keyfloor sdl-x11fd) is measured too, as the floor of
any SDL program on the display.

Needs xvfb, openbox, xdotool and sunclock (Debian packages of those names).
"""
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = int(os.environ.get("RUNS", "3"))
COUNT = int(os.environ.get("COUNT", "50"))
DELAY = int(os.environ.get("DELAY", "40"))
QUIET = float(os.environ.get("QUIET", "300")) / 1000


def cpu_ns(pid):
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
    except (FileNotFoundError, ProcessLookupError):
        pass
    return total


def peak_rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


class Display:
    """An Xvfb of the size, with openbox on it when asked."""

    def __init__(self, size, window_manager):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", size + "x24"],
                                     pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(), SDL_AUDIODRIVER="dummy")
        self.wm = None
        if window_manager:
            self.wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(1)

    def close(self):
        for p in (self.wm, self.xvfb):
            if p is None:
                continue
            p.terminate()
            p.wait()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout


def measure(command, cwd, size, full_screen, window_search, start_keys, key_sets):
    display = Display(size, full_screen)
    try:
        started = time.monotonic()
        program = subprocess.Popen(command, cwd=cwd, env=display.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        samples = []
        while True:
            now = time.monotonic()
            samples.append((now, cpu_ns(program.pid)))
            # The first stretch of QUIET in which it took under 2 % of a
            # core (a clock that ticks takes a little) begins its waiting.
            begin = next(i for i, (t, _) in enumerate(samples) if t >= now - QUIET)
            t0, c0 = samples[begin]
            if now - samples[0][0] >= QUIET and c0 > 0 and samples[-1][1] - c0 < 0.02 * QUIET * 1e9:
                break
            time.sleep(0.001)
        startup_ms = (t0 - started) * 1000
        search = [w.replace("PID", str(program.pid)) for w in window_search]
        window = display.xdotool("search", "--sync", *search).split()[0]
        for key in start_keys:
            display.xdotool("key", "--window", window, key)
            time.sleep(1)
        rss = peak_rss_mb(program.pid)
        per_key = {}
        for keys in key_sets:
            presses = (keys.split() * COUNT)[:COUNT]
            time.sleep(1)
            begin, before = time.monotonic(), cpu_ns(program.pid)
            display.xdotool("key", "--window", window, "--delay", str(DELAY), *presses)
            time.sleep(1)
            after, elapsed = cpu_ns(program.pid), time.monotonic() - begin
            idle_before = cpu_ns(program.pid)
            time.sleep(elapsed)
            idle = cpu_ns(program.pid) - idle_before
            per_key[keys] = (after - before - idle) / COUNT / 1e6
        program.send_signal(signal.SIGTERM)
        try:
            program.wait(5)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
        return startup_ms, rss, per_key
    finally:
        display.close()


def medians(runs):
    startup = statistics.median(r[0] for r in runs)
    rss = statistics.median(r[1] for r in runs)
    keys = {k: statistics.median(r[2][k] for r in runs) for k in runs[0][2]}
    return startup, rss, keys


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build, data = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    sizes = argv[3:] or ["640x480", "1280x960", "1920x1440"]
    for tool in ("Xvfb", "openbox", "xdotool", "sunclock"):
        if not shutil.which(tool):
            print(f"vs-sunclock: {tool} is not installed", file=sys.stderr)
            return 2
    for size in sizes:
        w, h = (int(v) for v in size.split("x"))
        full_screen = w > 1280 or h > 960
        tlv, peer, floor = [], [], []
        for _ in range(RUNS):
            with tempfile.TemporaryDirectory() as work:
                for name in os.listdir(data):
                    if os.path.isfile(os.path.join(data, name)):
                        shutil.copy(os.path.join(data, name), work)
                tlv.append(measure([os.path.join(build, "apps", "tlv35"), "--dir", work], work, size, full_screen,
                                   ["--pid", "PID"], ["F11"] if full_screen else [], ["t", "1 2 3", "x"]))
            peer.append(measure(["sunclock", "-map", "-mapgeom", size], "/tmp", size, full_screen,
                                ["--name", "^sunclock"], [], ["m"]))
            floor.append(measure([os.path.join(build, "bench", "keyfloor"), "sdl-x11fd"], "/tmp", size,
                                 full_screen, ["--pid", "PID"], [], ["x"]))
        (ts, tr, tk), (ps, pr, pk), (fs, fr, fk) = medians(tlv), medians(peer), medians(floor)
        print(f"{size} ({'full screen' if full_screen else 'window'}), medians of {RUNS}:")
        print(f"  start-up to the first whole frame: TLV35 {ts:.0f} ms, sunclock {ps:.0f} ms: {ts / ps:.2f} x;"
              f" the bare SDL window {fs:.0f} ms")
        print(f"  peak resident memory: TLV35 {tr:.1f} MB, sunclock {pr:.1f} MB: {tr / pr:.2f} x;"
              f" the bare SDL window {fr:.1f} MB ({tr - fr:+.1f} MB)")
        print(f"  redraw key: TLV35 T {tk['t']:.2f} ms, sunclock m {pk['m']:.2f} ms: {tk['t'] / pk['m']:.2f} x")
        print(f"  map switch (1 2 3): {tk['1 2 3']:.2f} ms; a key that does nothing: {tk['x']:.2f} ms"
              f" (the bare SDL window {fk['x']:.2f} ms)")
        sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
