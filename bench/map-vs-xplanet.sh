#!/bin/sh
# The whole process as a user waits for it: `tellura map` and Debian's
# xplanet drawing the same day-and-night picture (xplanet with its night
# map, which its default configuration leaves out), run in turns, RUNS
# times each (default 5). Prints the median wall time and the median peak
# resident size of each, from /usr/bin/time.
#
#   bench/map-vs-xplanet.sh TELLURA-BINARY DATA-DIR [WxH...]
#   e.g. bench/map-vs-xplanet.sh build/apps/tellura data 1920x1080 3840x2160
set -eu
if ! command -v xplanet > /dev/null; then
    echo "$0: xplanet is not installed (Debian's package xplanet)" >&2
    exit 1
fi
tellura=$(realpath "$1")
data=$(realpath "$2")
shift 2
[ $# -gt 0 ] || set -- 1920x1080 3840x2160
runs=${RUNS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '[earth]\n"Earth"\nmap=earth.jpg\nnight_map=night.jpg\n' > "$work/xplanet.conf"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for size in "$@"; do
    : > "$work/tellura.txt"
    : > "$work/xplanet.txt"
    i=0
    while [ "$i" -lt "$runs" ]; do
        /usr/bin/time -a -o "$work/tellura.txt" -f "%e %M" "$tellura" map --size "$size" \
            --output "$work/t.png" --dir "$data" --at 2026-03-20T14:46:00Z
        /usr/bin/time -a -o "$work/xplanet.txt" -f "%e %M" xplanet -config "$work/xplanet.conf" \
            -num_times 1 -projection rectangular -geometry "$size" -date 20260320.144600 -output "$work/x.png"
        i=$((i + 1))
    done
    for who in tellura xplanet; do
        t=$(awk '{print $1}' "$work/$who.txt" | median)
        m=$(awk '{print $2}' "$work/$who.txt" | median)
        printf '%-8s %-10s %6.2f s  %6.1f MB peak\n' "$who" "$size" "$t" "$(echo "$m" | awk '{print $1 / 1024}')"
    done
done
