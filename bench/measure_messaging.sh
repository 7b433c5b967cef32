#!/usr/bin/env bash
# How the messaging screens grow with what a user keeps, each size in a process of its own
# (parlivo_messaging_growth), so that each peak memory is its size's own: the messaging tab at
# 500, 5,000 and 50,000 conversations, and a chat opened from its row at 10,000, 100,000 and
# 1,000,000 stored messages. Prints, per case and size, Google Benchmark's line: the mean time of
# 20 opens, the time per conversation or stored message (per_unit) and the process's peak resident
# memory (peak_MiB, the set-up's included).
#   bench/measure_messaging.sh [BUILD_DIR] [tab|chat]
# BUILD_DIR holds parlivo_messaging_growth (default build/rel, a RelWithDebInfo build with
# tests and benchmarks); both cases run unless one is named. A million messages take minutes
# to set up.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/rel}
cases=("${@:2}")
[ ${#cases[@]} -gt 0 ] || cases=(tab chat)
tool=$build/parlivo_messaging_growth
[ -x "$tool" ] || { echo "no $tool: build the target parlivo_messaging_growth" >&2; exit 1; }

sizes_of() {
  case $1 in
    tab) echo 500 5000 50000 ;;
    chat) echo 10000 100000 1000000 ;;
    *) echo "unknown case $1: tab or chat" >&2; exit 2 ;;
  esac
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for case in "${cases[@]}"; do
  for size in $(sizes_of "$case"); do
    "$tool" "$case" "$size" 2>/dev/null | grep -E "^(MessagingTab|ChatOf)" || true
  done
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
