#!/usr/bin/env bash
# How the learning-record chart grows with the rows of its reply, each size in a process of its
# own (parlivo_record_chart_growth), so that each peak memory is its size's own: a student's chart
# on a reply of 1, 10 and 100 years of daily rows (365, 3,650 and 36,500 rows). Prints, per size,
# Google Benchmark's line: the mean time of a tap to the chart's snapshot, the time per row
# (per_row), the memory once set up (setup_MiB) and the peak while the taps ran (peak_MiB).
#   bench/measure_record_chart.sh [BUILD_DIR] [BENCHMARK OPTIONS...]
# BUILD_DIR holds parlivo_record_chart_growth (default build/rel, a RelWithDebInfo build with
# tests and benchmarks). Run it under `taskset -c 0,1` for the pinned figures.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/rel}
options=("${@:2}")
tool=$build/parlivo_record_chart_growth
[ -x "$tool" ] || { echo "no $tool: build the target parlivo_record_chart_growth" >&2; exit 1; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for years in 1 10 100; do
  "$tool" "$years" "${options[@]}" 2>/dev/null | grep -E "^LearningRecordChart" || true
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
