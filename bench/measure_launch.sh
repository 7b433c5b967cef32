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

now_us() { echo $(( $(date +%s%N) / 1000 )); }

# One launch with the home; prints its microseconds.
launch() {
  local start
  start=$(now_us)
  "$app" --home "$1" --network none --script "$work/script" >/dev/null
  echo $(( $(now_us) - start ))
}

summary() {
  sort -n | awk -v what="$1" '{ t[NR] = $1; sum += $1 }
    END { printf "  %-14s median %6d us, mean %6d us, best %6d us (%d runs)\n",
                 what, t[int((NR + 1) / 2)], sum / NR, t[1], NR }'
}

launch "$work/existing" >/dev/null
fresh=() existing=()
for ((i = 0; i < runs; i++)); do
  fresh+=("$(launch "$work/fresh-$i")")
  rm -rf "$work/fresh-$i"
  existing+=("$(launch "$work/existing")")
done

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "launch to the first screen:"
printf '%s\n' "${fresh[@]}" | summary "fresh home"
printf '%s\n' "${existing[@]}" | summary "existing home"
