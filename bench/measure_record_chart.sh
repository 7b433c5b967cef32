#!/usr/bin/env bash
# How the learning-record chart grows with the rows of its reply, each size in a process of its
# own (parlivo_record_chart_growth), so that each peak memory is its size's own: a student's chart
# on a reply of 1, 10 and 100 years of daily rows (365, 3,650 and 36,500 rows). Each size runs
# REPETITIONS repetitions of at least SECONDS of taps each (every repetition sets the screens up
# anew), so that even the 100 years' taps, each a fifth of a second and most of it the first
# touches of the reply's fresh memory, number enough for a stable median. Prints, per size, the
# taps, the median of the repetitions' mean times of a tap to the chart's snapshot with their
# least and most, the median per row, the least memory once set up (setup) and the highest peak while
# the taps ran (peak); then 100 years over a hundred times one year, from the medians and from
# the extremes.
#   bench/measure_record_chart.sh [BUILD_DIR] [REPETITIONS] [SECONDS]
# BUILD_DIR holds parlivo_record_chart_growth (default build/rel, a RelWithDebInfo build with
# tests and benchmarks); REPETITIONS defaults to 10, SECONDS to 2. Run it under `taskset -c 0,1`
# for the pinned figures.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/rel}
repetitions=${2:-10}
seconds=${3:-2}
tool=$build/parlivo_record_chart_growth
[ -x "$tool" ] || { echo "no $tool: build the target parlivo_record_chart_growth" >&2; exit 1; }
work=$(mktemp -d /tmp/parlivo-record-chart-XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for years in 1 10 100; do
  "$tool" "$years" --benchmark_repetitions="$repetitions" --benchmark_min_time="$seconds" \
    --benchmark_out="$work/$years.json" --benchmark_out_format=json >/dev/null 2>&1
done
python3 - "$work" <<'SUMMARY'
import json, statistics, sys

medians, extremes = {}, {}
for years in (1, 10, 100):
    runs = [run for run in json.load(open(f"{sys.argv[1]}/{years}.json"))["benchmarks"]
            if run["run_type"] == "iteration"]
    if not runs or any(run.get("error_occurred") for run in runs):
        sys.exit(f"{years} years: the benchmark failed")
    times = [run["real_time"] for run in runs]
    rows = runs[0]["rows"]
    medians[years] = statistics.median(times)
    extremes[years] = (min(times), max(times))
    print(f"{rows:>6.0f} rows: {sum(run['iterations'] for run in runs)} taps in {len(runs)} repetitions, "
          f"a tap {medians[years]:.2f} ms ({min(times):.2f} to {max(times):.2f}), "
          f"{medians[years] / rows * 1e3:.2f} us a row; set up {min(run['setup_MiB'] for run in runs):.0f} MiB, "
          f"peak {max(run['peak_MiB'] for run in runs):.0f} MiB")
print(f"100 years over 100 x one year: {medians[100] / medians[1] / 100:.2f} from the medians, "
      f"{extremes[100][0] / extremes[1][1] / 100:.2f} to {extremes[100][1] / extremes[1][0] / 100:.2f} "
      "from the extremes")
SUMMARY
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
