#!/usr/bin/env bash
# Keeps CPU cores busy, for the figures taken "with the other cores busy": on each core, a
# compressor (gzip -9) reading random bytes, pinned there, until the script is stopped (Ctrl-C,
# or kill its process). Measure meanwhile on the cores left free (taskset -c 0,1 COMMAND).
#   bench/busy_cores.sh [FIRST-LAST]     (default 2-7)
set -euo pipefail

range=${1:-2-7}
if [[ ! $range =~ ^([0-9]+)-([0-9]+)$ ]]; then
  echo "usage: bench/busy_cores.sh [FIRST-LAST]" >&2
  exit 2
fi
trap 'kill $(jobs -p) 2>/dev/null' EXIT
for ((core = BASH_REMATCH[1]; core <= BASH_REMATCH[2]; core++)); do
  taskset -c "$core" gzip -9 </dev/urandom >/dev/null &
done
echo "cores $range busy; stop with Ctrl-C" >&2
wait
