#!/usr/bin/env python3
"""Whole-process times of tellura's almanac subcommands.

measure.py PREFIX [RUNS]: runs each command of the list RUNS times (default
200) from the installation under PREFIX, with a per-user directory of its
own that the first run seeds, and prints the minimum and the median wall
time of each, from fork to exit, with /bin/true started the same way as
the floor. The process's output goes to /dev/null.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

COMMANDS = [
    ("true (the floor)", ["/bin/true"]),
    ("sun Tokyo", ["@", "sun", "Tokyo", "--tz", "Asia/Tokyo"]),
    ("sun --lat --lon", ["@", "sun", "--lat", "51.48", "--lon", "-0.0", "--tz", "Europe/London"]),
    ("sun (the settings' observer)", ["@", "sun"]),
    ("almanac --format json", ["@", "almanac", "Tokyo", "--format", "json"]),
    ("month --format csv", ["@", "month", "Tokyo", "--format", "csv"]),
    ("month --month 2027 --format csv (a year)", ["@", "month", "Tokyo", "--month", "2027", "--format", "csv"]),
    ("next sunset", ["@", "next", "sunset", "Tokyo"]),
]


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    tellura = os.path.join(argv[1], "bin", "tellura")
    runs = int(argv[2]) if len(argv) == 3 else 200
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, XDG_DATA_HOME=home)
        subprocess.run([tellura, "sun"], env=env, stdout=subprocess.DEVNULL, check=True)   # seeds
        print(f"{'command':44} {'min ms':>8} {'median ms':>10}")
        for name, args in COMMANDS:
            args = [tellura if a == "@" else a for a in args]
            times = []
            for _ in range(runs):
                start = time.perf_counter()
                subprocess.run(args, env=env, stdout=subprocess.DEVNULL, check=True)
                times.append((time.perf_counter() - start) * 1000)
            print(f"{name:44} {min(times):8.2f} {statistics.median(times):10.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
