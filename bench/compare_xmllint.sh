#!/usr/bin/env bash
# Opening a book and reading every page, as a whole process (parlivo_read_book), against one
# `xmllint --noout` run over the same XML files, alternating the two in one run; for the sample
# book (testdata/books/PL7A) and a built book of 200 content pages.
#   bench/compare_xmllint.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds parlivo_read_book (default build/rel, a RelWithDebInfo build with tests on);
# RUNS is how many times each side runs per book (default 50). Prints the mean and the best
# of each side and the ratio of the means.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/rel}
runs=${2:-50}
tool=$build/parlivo_read_book
command -v xmllint >/dev/null || { echo "xmllint is missing (package libxml2-utils)" >&2; exit 1; }
[ -x "$tool" ] || { echo "no $tool: build the target parlivo_read_book first" >&2; exit 1; }

home=$(mktemp -d /tmp/parlivo-read-book-XXXXXX)
trap 'rm -rf "$home"' EXIT

# Times are read from bash's own clock (EPOCHREALTIME), so no process is started to read them.

compare() {
  local code=$1 folder=$2
  local files=()
  while IFS= read -r -d '' file; do
    if [ "$(head -c5 "$file" | tr -d '\000')" = "<?xml" ]; then files+=("$file"); fi
  done < <(find "$folder" -type f -print0 | sort -z)
  [ ${#files[@]} -gt 0 ] || { echo "no XML files under $folder" >&2; exit 1; }

  local ours=0 theirs=0 ours_best= theirs_best= start elapsed
  for ((i = 0; i < runs; i++)); do
    start=${EPOCHREALTIME/./}
    "$tool" "$home" "$code" >/dev/null
    elapsed=$(( 10#${EPOCHREALTIME/./} - 10#$start ))
    ours=$((ours + elapsed))
    if [ -z "$ours_best" ] || [ "$elapsed" -lt "$ours_best" ]; then ours_best=$elapsed; fi

    start=${EPOCHREALTIME/./}
    xmllint --noout "${files[@]}"
    elapsed=$(( 10#${EPOCHREALTIME/./} - 10#$start ))
    theirs=$((theirs + elapsed))
    if [ -z "$theirs_best" ] || [ "$elapsed" -lt "$theirs_best" ]; then theirs_best=$elapsed; fi
  done
  echo "$code (${#files[@]} XML files, $runs runs each):"
  echo "  parlivo_read_book: mean $((ours / runs)) us, best $ours_best us"
  echo "  xmllint --noout:   mean $((theirs / runs)) us, best $theirs_best us"
  awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "  ratio of the means: %.2f\n", a / b }'
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
compare PL7A "$("$tool" --install "$home" testdata/books/PL7A)"
compare B200 "$("$tool" --build "$home" B200 200)"
