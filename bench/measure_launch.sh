#!/usr/bin/env bash
# The launch to the first screen as a whole process: `parlivo` with an empty script starts,
# prints its first screen and quits at the end of input. Fresh home (a new empty folder each
# run: the settings and the application database are made) alternates with an existing home
# (the folder one launch has already set up).
#   bench/measure_launch.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds parlivo (default build/rel, a RelWithDebInfo build); RUNS is how many launches
# each kind of home gets (default 50). Prints the median, mean and best of each.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/rel}
runs=${2:-50}
app=$build/parlivo
[ -x "$app" ] || { echo "no $app: build the target parlivo first" >&2; exit 1; }

work=$(mktemp -d /tmp/parlivo-launch-XXXXXX)
trap 'rm -rf "$work"' EXIT
: >"$work/script"

# One launch with the home; sets `elapsed` to its microseconds, read from bash's own clock so
# that no process is started to read the time.
launch() {
  local start=${EPOCHREALTIME/./}
  "$app" --home "$1" --network none --script "$work/script" >/dev/null
  local end=${EPOCHREALTIME/./}
  elapsed=$((10#$end - 10#$start))
}

summary() {
  sort -n | awk -v what="$1" '{ t[NR] = $1; sum += $1 }
    END { printf "  %-14s median %6d us, mean %6d us, best %6d us (%d runs)\n",
                 what, t[int((NR + 1) / 2)], sum / NR, t[1], NR }'
}

launch "$work/existing"
fresh=() existing=()
for ((i = 0; i < runs; i++)); do
  launch "$work/fresh-$i"
  fresh+=("$elapsed")
  rm -rf "$work/fresh-$i"
  launch "$work/existing"
  existing+=("$elapsed")
done

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "launch to the first screen:"
printf '%s\n' "${fresh[@]}" | summary "fresh home"
printf '%s\n' "${existing[@]}" | summary "existing home"
