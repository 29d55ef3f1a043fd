#!/bin/sh
# Kills TLC35 in the middle of its saves, again and again, and checks after
# each kill that the pair of settings files still loads and that no more
# than one save's new files are left beside them.
#
#   tools/reliability/kill-saves.sh RUNNER ROUNDS
#
# RUNNER is build/tools/tellura-script. Each round starts TLC35 saving
# 200 times in a copy of data/, kills it with SIGKILL after 0 to 99 ms,
# then starts it again on the same files (which must load) and counts
# the files named like a save's new files (the next save removes them).
# Prints one line a round that failed and a summary; exits 1 when any
# round failed.
set -u
runner=$1
rounds=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dir=$work/dir
mkdir "$dir"
cp data/* "$dir"/ && rm -f "$dir/README"
{
  printf 'wait 1\nkey esc\ntype c\n'
  i=0
  while [ $i -lt 100 ]; do printf 'type z\nline 3\ntype z\nline 4\n'; i=$((i + 1)); done
} > "$work/saving"
printf 'wait 1\n' > "$work/check"
failed=0
killed=0
most=0
seen=0
round=1
while [ "$round" -le "$rounds" ]; do
  "$runner" --dir "$dir" --clock 2000-01-01T12:00:00 TLC35 "$work/saving" 2>/dev/null &
  pid=$!
  sleep "0.0$(od -An -N1 -tu1 /dev/urandom | tr -d ' ' | awk '{printf "%02d", $1 % 100}')"
  kill -KILL "$pid" 2>/dev/null && killed=$((killed + 1))
  wait "$pid" 2>/dev/null
  if ! "$runner" --dir "$dir" --clock 2000-01-01T12:00:00 TLC35 "$work/check" 2>"$work/errors"; then
    echo "round $round: the files no longer load: $(cat "$work/errors")"
    failed=$((failed + 1))
    cp data/TLC35.DAT data/HLITEC35.DAT "$dir"/
  fi
  left=$(ls -a "$dir" | grep -c '\.NEW-')
  [ "$left" -gt 0 ] && seen=$((seen + 1))
  [ "$left" -gt "$most" ] && most=$left
  if [ "$left" -gt 2 ]; then
    echo "round $round: $left new files left beside the settings"
    failed=$((failed + 1))
  fi
  round=$((round + 1))
done
echo "$rounds rounds, $killed killed during their run, $failed failed;" \
  "new files left by the kill after $seen rounds, at most $most at once"
[ "$failed" = 0 ]
