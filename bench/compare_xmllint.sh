#!/usr/bin/env bash
# Opening a book and reading every page, as a whole process (parlivo_read_book), against one
# `xmllint --noout` run over the same XML files, alternating the two in one run; for the sample
# book (testdata/books/PL7A) and built books of 200, 400 and 800 content pages.
#   bench/compare_xmllint.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds parlivo_read_book (default build/rel, a RelWithDebInfo build with tests on);
# RUNS is how many pairs run per book (default 50). Prints each side's median and best and the
# median of the per-pair ratios (bench/alternate.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/alternate.sh

build=${1:-build/rel}
runs=${2:-50}
tool=$build/parlivo_read_book
command -v xmllint >/dev/null || { echo "xmllint is missing (package libxml2-utils)" >&2; exit 1; }
[ -x "$tool" ] || { echo "no $tool: build the target parlivo_read_book first" >&2; exit 1; }

home=$(mktemp -d /tmp/parlivo-read-book-XXXXXX)
trap 'rm -rf "$home"' EXIT

compare() {
  local code=$1 folder=$2
  files=()
  while IFS= read -r -d '' file; do
    if [ "$(head -c5 "$file" | tr -d '\000')" = "<?xml" ]; then files+=("$file"); fi
  done < <(find "$folder" -type f -print0 | sort -z)
  [ ${#files[@]} -gt 0 ] || { echo "no XML files under $folder" >&2; exit 1; }
  book=$code
  alternate "$code (${#files[@]} XML files)" "$runs" parlivo_read_book xmllint_noout
}
parlivo_read_book() { "$tool" "$home" "$book"; }
xmllint_noout() { xmllint --noout "${files[@]}"; }

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
compare PL7A "$("$tool" --install "$home" testdata/books/PL7A)"
compare B200 "$("$tool" --build "$home" B200 200)"
compare B400 "$("$tool" --build "$home" B400 400)"
compare B800 "$("$tool" --build "$home" B800 800)"
