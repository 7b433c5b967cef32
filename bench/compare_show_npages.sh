#!/usr/bin/env bash
# Opening a teaching guide as the application does, the PDF reader's process started on the file
# and counting its pages (parlivo_pdf_pages), against `qpdf --show-npages` on the same file,
# alternating the two in one run (bench/alternate.sh), for guides of 1, 2,000 and 10,000 pages,
# each page with a picture of its own (bench/make_guide.py): 4 MB, 42 MB, 56 MB and 300 MB, and at
# 2,000 and 10,000 pages with the pages in object streams. Then
# for each guide, and for the 10,000-page ones with their cross-reference table lost, each
# side's peak memory and processor time (one run each); last, the largest guide the reader may
# open, 10,000 pages in PdfDocument::kMaxBytes, whole and with its table lost, against the
# reader's limits.
#   bench/compare_show_npages.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds parlivo_pdf_pages (default build/rel, an optimised build); RUNS is how many
# pairs run per guide (default 20). Needs the qpdf package.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/alternate.sh

build=${1:-build/rel}
runs=${2:-20}
reader=$build/parlivo_pdf_pages
[ -x "$reader" ] || { echo "no $reader: build the target parlivo_pdf_pages first" >&2; exit 1; }
command -v qpdf >/dev/null || { echo "qpdf is missing (package qpdf)" >&2; exit 1; }

work=$(mktemp -d /tmp/parlivo-guides-XXXXXX)
trap 'rm -rf "$work"' EXIT
guide=

parlivo_pdf_pages() { "$reader" <"$guide"; }
# qpdf ends with 3 when it repaired the file.
qpdf_show_npages() { qpdf --show-npages "$guide" || [ $? -eq 3 ]; }

# Makes `guide`: PAGES pages with pictures of PICTURE_KB, and any option of make_guide.py.
make_guide() {
  guide=$work/guide-$1-$2${3:-}.pdf
  python3 bench/make_guide.py "$1" "$2" "$guide" ${3:+"$3"}
  local pages answer
  pages=$(qpdf_show_npages 2>/dev/null)
  answer=$(parlivo_pdf_pages)
  [ "$pages" = "$1" ] && [ "${answer%%$'\t'*}" = "$1" ] ||
    { echo "the guide of $1 pages counts $pages in qpdf, and the reader answers: $answer" >&2; exit 1; }
}

# Each side's peak resident memory (MiB; the reader's counts the pages of the file it maps) and
# processor time (user + system, s) over one run.
cost() {
  /usr/bin/time -f '%M %U %S' -o "$work/ours" "$reader" <"$guide" >/dev/null
  /usr/bin/time -f '%M %U %S' -o "$work/theirs" qpdf --show-npages "$guide" >/dev/null 2>&1 || true
  for side in ours theirs; do
    # The last line: time writes a line of its own before it for a status other than 0.
    awk -v side="$side" '{ line = $0 } END { split(line, f, " ")
      printf "  %-7s peak %6.1f MiB, processor %.2f s\n", side, f[1] / 1024, f[2] + f[3] }' "$work/$side"
  done
}

for sized in "1 4096" "2000 21" "10000 5" "10000 30"; do
  read -r pages picture <<<"$sized"
  make_guide "$pages" "$picture"
  alternate "$pages pages, $(($(stat -c %s "$guide") >> 20)) MB" "$runs" parlivo_pdf_pages qpdf_show_npages
  cost
  rm -f "$guide"
done
# The same pages as newer writers store them: in object streams, a hundred objects each, with a
# cross-reference stream (qpdf rewrites the guide so).
for sized in "2000 21" "10000 5"; do
  read -r pages picture <<<"$sized"
  make_guide "$pages" "$picture"
  qpdf --object-streams=generate "$guide" "$guide.streams"
  mv "$guide.streams" "$guide"
  alternate "$pages pages, $(($(stat -c %s "$guide") >> 20)) MB, in object streams" "$runs" parlivo_pdf_pages \
    qpdf_show_npages
  cost
  rm -f "$guide"
done
for picture in 5 30; do
  make_guide 10000 "$picture" --lost-table
  echo "10000 pages, $(($(stat -c %s "$guide") >> 20)) MB, the table lost (one run each):"
  cost
  rm -f "$guide"
done

# The largest the reader takes: 10,000 pages just under its size limit of 512 MB.
for lost in "" --lost-table; do
  make_guide 10000 52 $lost
  echo "the largest guide, 10000 pages, $(($(stat -c %s "$guide") >> 20)) MB${lost:+, the table lost} (one run each):"
  cost
  rm -f "$guide"
done
