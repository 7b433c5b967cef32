#!/usr/bin/env bash
# Times CI as a new machine runs it: a fresh clone of the committed HEAD in a new folder runs
# `.ci/run` on two cores (taskset -c 0,1) with an empty compiler cache (cold), then a second
# fresh clone runs it again on the cache the first one filled (warm). `.ci/run` prints each
# stage's wall and CPU time with the load at its end, and the run's share of the limit; this
# prints those lines, the whole run's time and the load around it.
#   bench/measure_ci.sh [cold|warm|both] [CPUS]
# CPUS is taskset's list (default 0,1). Logs stay in the work folder, which is printed.
set -euo pipefail
cd "$(dirname "$0")/.."

which=${1:-both}
cpus=${2:-0,1}
work=$(mktemp -d /tmp/parlivo-ci-XXXXXX)
export CCACHE_DIR=$work/ccache
echo "work folder $work, cores $cpus, head $(git rev-parse --short HEAD)"

run() {
  local name=$1 clone=$work/$1/parlivo
  git clone -q "$PWD" "$clone"
  echo "--- $name: load before $(cut -d' ' -f1-3 /proc/loadavg)"
  local start=${EPOCHREALTIME/./}
  /usr/bin/time -f "%U %S" -o "$work/$name.time" taskset -c "$cpus" "$clone/.ci/run" >"$work/$name.log" 2>&1 ||
    { echo "$name: .ci/run failed, see $work/$name.log"; exit 1; }
  local end=${EPOCHREALTIME/./}
  read -r user sys <"$work/$name.time"
  grep -E '^(=== .*: [0-9]+ s|tsan skipped|CI run:|warning:)' "$work/$name.log" | sed 's/^/  /'
  awk -v u="$user" -v s="$sys" -v w=$(((10#$end - 10#$start) / 1000000)) -v l="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "--- wall %d s (%.1f min), CPU %.0f s (%.1f CPU-min: %.0f user, %.0f system), load after %s\n",
             w, w / 60, u + s, (u + s) / 60, u, s, l }'
}

case $which in
  cold) run cold ;;
  warm) run cold >/dev/null && run warm ;;
  both) run cold && run warm ;;
  *) echo "usage: bench/measure_ci.sh [cold|warm|both] [CPUS]" >&2; exit 2 ;;
esac
