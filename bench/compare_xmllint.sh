#!/usr/bin/env bash
# Times the book package benchmarks against `xmllint --noout` over the same XML files of the
# sample book (testdata/books/PL7A), xmllint reading all of them in one run.
#   bench/compare_xmllint.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds parlivo_bench (default build/dev; a Release build gives the fair numbers);
# RUNS is how many times xmllint is run (default 50).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/dev}
runs=${2:-50}
sample=testdata/books/PL7A
command -v xmllint >/dev/null || { echo "xmllint is missing (package libxml2-utils)" >&2; exit 1; }
[ -x "$build/parlivo_bench" ] || { echo "no $build/parlivo_bench: build the bench first" >&2; exit 1; }

files=()
while IFS= read -r -d '' file; do
  if [ "$(head -c5 "$file")" = "<?xml" ]; then files+=("$file"); fi
done < <(find "$sample" -type f -print0 | sort -z)
[ ${#files[@]} -gt 0 ] || { echo "no XML files under $sample" >&2; exit 1; }

echo "== parlivo_bench ($build)"
PARLIVO_SAMPLE_BOOK="$PWD/$sample" "$build/parlivo_bench" --benchmark_filter='BookPackage' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

echo
echo "== xmllint --noout over the same ${#files[@]} files, one run each time, $runs runs"
total=0
best=
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  xmllint --noout "${files[@]}"
  elapsed=$(( ($(date +%s%N) - start) / 1000 ))
  total=$((total + elapsed))
  if [ -z "$best" ] || [ "$elapsed" -lt "$best" ]; then best=$elapsed; fi
done
echo "xmllint: mean $((total / runs)) us, best $best us per run (process start included)"
