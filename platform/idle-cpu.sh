#!/bin/sh
# CPU a program takes while it waits in its window: starts it under Xvfb
# (or the X display in DISPLAY), types the keys given, lets it settle and
# reads its utime + stime from /proc/PID/stat over a measuring period.
#
#   platform/idle-cpu.sh PROGRAM-BINARY WORKDIR [KEY...]
# (the program works in WORKDIR, given to it with --dir)
#   e.g. platform/idle-cpu.sh build/apps/tlv35 run Escape c d
#
# Needs Xvfb and xdotool (Debian packages xvfb and xdotool).
set -eu
binary=$(realpath "$1")
workdir=$2
shift 2
warmup=${WARMUP:-5}
period=${PERIOD:-12}

own_x=""
if [ -z "${DISPLAY:-}" ]; then
    # A display number of its own, so that runs side by side do not meet.
    number=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1600x1200x24 3>"$number" >/dev/null 2>&1 &
    own_x=$!
    tries=0
    while [ ! -s "$number" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 100 ] || { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    export DISPLAY=:$(cat "$number")
    rm -f "$number"
fi

SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$binary" --dir "$workdir" >/dev/null 2>&1 &
pid=$!
sleep 2
window=$(xdotool search --sync --pid "$pid" 2>/dev/null | head -1 || true)
for key in "$@"; do
    xdotool key --window "$window" "$key"
    sleep 0.5
done
sleep "$warmup"
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
start=$(ticks)
sleep "$period"
end=$(ticks)
hz=$(getconf CLK_TCK)
echo "$(basename "$binary") $*: $((end - start)) ticks of $hz/s in ${period} s" \
     "($(awk -v t=$((end - start)) -v hz="$hz" -v p="$period" 'BEGIN { printf "%.2f", 100 * t / hz / p }') % of a core)"
echo "resident: $(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status")"
kill "$pid"
wait "$pid" 2>/dev/null || true
if [ -n "$own_x" ]; then kill "$own_x"; wait "$own_x" 2>/dev/null || true; fi
exit 0
