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

. "$(dirname "$0")/window-under-x.sh"
own_x=""
[ -n "${DISPLAY:-}" ] || start_display 1600x1200
start_program "$binary" "$workdir" "$@"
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
