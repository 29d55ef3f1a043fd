#!/bin/sh
# CPU a program takes per key in its window: starts it under Xvfb, types
# the start-up keys, then presses the measured keys COUNT times (cycling
# through them) and reads the CPU time of all its threads (nanoseconds, from
# /proc/PID/task/*/schedstat) from just before the first press until the
# program has settled after the last. What the program costs waiting over
# as long a time (its clock ticking) is measured next and taken off, so the
# difference over COUNT is per key.
#
#   platform/key-cpu.sh PROGRAM-BINARY WORKDIR "START KEYS" "MEASURED KEYS"
# (the program works in WORKDIR, given to it with --dir; a WORKDIR of -
# gives it none, and ARGS holds more words for it)
#   e.g. platform/key-cpu.sh build/apps/tlv35 run "" "t"
#        SCREEN=1920x1440 platform/key-cpu.sh build/apps/tlv35 run "F11" "1 2 3"
#        ARGS=xlib platform/key-cpu.sh build/bench/keyfloor - "" x
#
# SCREEN (default 640x480) is the Xvfb screen; the window takes the largest
# of 1280 x 960, 960 x 720 and 640 x 480 that fits, F11 fills the screen.
# COUNT (default 200) presses, DELAY (default 40) ms apart.
# Needs Xvfb and xdotool (Debian packages xvfb and xdotool).
set -eu
binary=$(realpath "$1")
workdir=$2
start_keys=$3
measured_keys=$4
screen=${SCREEN:-640x480}
count=${COUNT:-200}
delay=${DELAY:-40}

. "$(dirname "$0")/window-under-x.sh"
pid=""
start_display "$screen"
# A program that stops early ends the script: the display goes with it.
trap 'kill $pid "$own_x" 2>/dev/null || true' EXIT
# shellcheck disable=SC2086
start_program "$binary" "$workdir" $start_keys
sleep 2
cpu_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }
presses=""
i=0
while [ "$i" -lt "$count" ]; do
    for key in $measured_keys; do
        [ "$i" -lt "$count" ] || break
        presses="$presses $key"
        i=$((i + 1))
    done
done
now_ns() { date +%s%N; }
start=$(now_ns)
before=$(cpu_ns)
# shellcheck disable=SC2086
xdotool key --window "$window" --delay "$delay" $presses
sleep 1
after=$(cpu_ns)
elapsed=$(($(now_ns) - start))
idle_before=$(cpu_ns)
sleep "$(awk -v t="$elapsed" 'BEGIN { printf "%.3f", t / 1e9 }')"
idle=$(($(cpu_ns) - idle_before))
echo "$(basename "$binary")${ARGS:+ $ARGS} [$start_keys] $measured_keys at $screen:" \
     "$(awk -v d=$((after - before - idle)) -v n="$count" 'BEGIN { printf "%.3f", d / n / 1e6 }') ms of CPU per key" \
     "($count keys; waiting alone cost $(awk -v d="$idle" -v n="$count" 'BEGIN { printf "%.3f", d / n / 1e6 }') ms a key)"
kill "$pid"
wait "$pid" 2>/dev/null || true
exit 0
