#!/usr/bin/env bash
# Times the dictionary's search of one large word file (300 senses with examples) to the sized
# label against `xmllint --noout` on the same file, in one run.
#   bench/compare_word_file.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds parlivo_bench (default build/dev; a Release build gives the fair numbers);
# RUNS is how many times xmllint is run (default 50).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
runs=${2:-50}
command -v xmllint >/dev/null || { echo "xmllint is missing (package libxml2-utils)" >&2; exit 1; }
[ -x "$build/parlivo_bench" ] || { echo "no $build/parlivo_bench: build the bench first" >&2; exit 1; }

word_file=$(mktemp /tmp/parlivo-word-XXXXXX.xml)
trap 'rm -f "$word_file"' EXIT

echo "== parlivo_bench ($build)"
PARLIVO_BENCH_WORD_FILE="$word_file" "$build/parlivo_bench" \
  --benchmark_filter='BM_DictionarySearchLargeWordFile' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

echo
echo "== xmllint --noout on the same file ($(wc -c <"$word_file") bytes), $runs runs"
total=0
best=
for ((i = 0; i < runs; i++)); do
  # bash's own clock: no process is started to read the time.
  start=${EPOCHREALTIME/./}
  xmllint --noout "$word_file"
  elapsed=$(( 10#${EPOCHREALTIME/./} - 10#$start ))
  total=$((total + elapsed))
  if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
done
echo "xmllint: mean $((total / runs)) us, best $best us per run (process start included)"
