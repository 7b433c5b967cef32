#!/usr/bin/env bash
# How the learning-record chart grows with the rows of its reply, each size in a process of its
# own (parlivo_record_chart_growth), so that each peak memory is its size's own: a student's chart
# on a reply of 1, 10 and 100 years of daily rows (365, 3,650 and 36,500 rows). The sizes take
# turns for ROUNDS rounds, each process tapping for at least SECONDS, so that a change of load
# over the run reaches every size alike and even the 100 years' taps (a fifth of a second each,
# much of it first touches of the reply's fresh memory) number enough for a stable median.
# Prints, per size, the taps, the median of the rounds' mean times of a tap to the chart's
# snapshot with their least and most, the median per row, the least memory once set up (setup)
# and the highest peak while the taps ran (peak); then 100 years over a hundred times one year,
# the median of the rounds' ratios with their least and most.
#   bench/measure_record_chart.sh [BUILD_DIR] [ROUNDS] [SECONDS]
# BUILD_DIR holds parlivo_record_chart_growth (default build/rel, a RelWithDebInfo build with
# tests and benchmarks); ROUNDS defaults to 10, SECONDS to 2. Run it under `taskset -c 0,1` for
# the pinned figures.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/rel}
rounds=${2:-10}
seconds=${3:-2}
tool=$build/parlivo_record_chart_growth
[ -x "$tool" ] || { echo "no $tool: build the target parlivo_record_chart_growth" >&2; exit 1; }
work=$(mktemp -d /tmp/parlivo-record-chart-XXXXXX)
trap 'rm -rf "$work"' EXIT

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((round = 0; round < rounds; round++)); do
  for years in 1 10 100; do
    "$tool" "$years" --benchmark_min_time="$seconds" --benchmark_out="$work/$years.$round.json" \
      --benchmark_out_format=json >/dev/null 2>&1
  done
done
python3 - "$work" "$rounds" <<'SUMMARY'
import json, statistics, sys

folder, rounds = sys.argv[1], int(sys.argv[2])
runs = {}
for years in (1, 10, 100):
    runs[years] = [json.load(open(f"{folder}/{years}.{round}.json"))["benchmarks"][0] for round in range(rounds)]
    if any(run.get("error_occurred") for run in runs[years]):
        sys.exit(f"{years} years: the benchmark failed")
    times = [run["real_time"] for run in runs[years]]
    rows = runs[years][0]["rows"]
    median = statistics.median(times)
    print(f"{rows:>6.0f} rows: {sum(run['iterations'] for run in runs[years])} taps in {rounds} rounds, "
          f"a tap {median:.2f} ms ({min(times):.2f} to {max(times):.2f}), {median / rows * 1e3:.2f} us a row; "
          f"set up {min(run['setup_MiB'] for run in runs[years]):.0f} MiB, "
          f"peak {max(run['peak_MiB'] for run in runs[years]):.0f} MiB")
ratios = [hundred["real_time"] / one["real_time"] / 100 for one, hundred in zip(runs[1], runs[100])]
print(f"100 years over 100 x one year: {statistics.median(ratios):.2f} "
      f"({min(ratios):.2f} to {max(ratios):.2f} over the rounds)")
SUMMARY
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
