#!/usr/bin/env bash
# The launch of `parlivo` with an empty script: the time until its first screen has been
# printed (the first line of the screen's text arrives) and the whole process (the end of the
# script quits it). A fresh home (a new empty folder each run: the settings and the application
# database are made) alternates with an existing home (a folder one launch has set up).
#   bench/measure_launch.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds parlivo (default build/rel, a RelWithDebInfo build); RUNS is how many launches
# each kind of home gets (default 50). Prints the median, mean and best of each.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/launch_setup.sh

launch_setup launch 50 "$@"
: >"$work/script"

# One launch with the home; sets `shown` and `whole` to its microseconds, read from bash's own
# clock so that no process is started to read the time.
launch() {
  local start=${EPOCHREALTIME/./} first fd pid end
  exec {fd}< <("$app" --home "$1" --network none --script "$work/script" 2>/dev/null)
  pid=$!
  read -r first <&"$fd"
  end=${EPOCHREALTIME/./}
  shown=$((10#$end - 10#$start))
  cat <&"$fd" >/dev/null
  exec {fd}<&-
  wait "$pid"
  end=${EPOCHREALTIME/./}
  whole=$((10#$end - 10#$start))
}

summary() {
  sort -n | awk -v what="$1" '{ t[NR] = $1; sum += $1 }
    END { printf "  %-28s median %6d us, mean %6d us, best %6d us (%d runs)\n",
                 what, t[int((NR + 1) / 2)], sum / NR, t[1], NR }'
}

launch "$work/existing"
fresh_shown=() fresh_whole=() existing_shown=() existing_whole=()
for ((i = 0; i < runs; i++)); do
  launch "$work/fresh-$i"
  fresh_shown+=("$shown") fresh_whole+=("$whole")
  rm -rf "$work/fresh-$i"
  launch "$work/existing"
  existing_shown+=("$shown") existing_whole+=("$whole")
done

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "launch of parlivo:"
printf '%s\n' "${fresh_shown[@]}" | summary "fresh home, first screen"
printf '%s\n' "${existing_shown[@]}" | summary "existing home, first screen"
printf '%s\n' "${fresh_whole[@]}" | summary "fresh home, whole process"
printf '%s\n' "${existing_whole[@]}" | summary "existing home, whole process"
