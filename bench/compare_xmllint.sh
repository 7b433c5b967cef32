#!/usr/bin/env bash
# Opening a book and reading every page, as a whole process (parlivo_read_book), against one
# `xmllint --noout` run over the same XML files, alternating the two in one run; for the sample
# book (testdata/books/PL7A) and built books of the given numbers of content pages. Both sides
# are timed alike: each command line is written to a file beforehand, and one launcher process
# starts it and times it from its start to its end (bash took tens of milliseconds to hand a
# process the thousands of file names xmllint is given, which the clock then counted). Each book
# has a home of its own, which the run that sets the book up leaves walked and owner-only, so a
# timed start walks nothing and no book's files weigh on another's start.
#   bench/compare_xmllint.sh [--instructions] [BUILD_DIR] [RUNS] [PAGES...]
# BUILD_DIR holds parlivo_read_book (default build/rel, a RelWithDebInfo build with tests on);
# RUNS is how many pairs run per book (default 50); PAGES default to 200 400 800, and
# `200 800 3200` shows how the cost grows. Prints each side's median and best, the median of
# the per-pair ratios (bench/alternate.sh) and, for a built book, each median per content page;
# then each side's peak memory (maximum resident size, one run each). With --instructions,
# callgrind also counts each side's instructions, whole and per content page.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/alternate.sh

instructions=false
if [ "${1:-}" = --instructions ]; then
  instructions=true
  shift
fi
build=${1:-build/rel}
runs=${2:-50}
pages=("${@:3}")
[ ${#pages[@]} -gt 0 ] || pages=(200 400 800)
tool=$build/parlivo_read_book
command -v xmllint >/dev/null || { echo "xmllint is missing (package libxml2-utils)" >&2; exit 1; }
[ -x "$tool" ] || { echo "no $tool: build the target parlivo_read_book first" >&2; exit 1; }
if $instructions; then
  command -v valgrind >/dev/null || { echo "valgrind is missing" >&2; exit 1; }
fi

work=$(mktemp -d /tmp/parlivo-read-book-XXXXXX)
trap 'rm -rf "$work"' EXIT

# Runs the command line written in the file (its words each ended by a NUL) with its output
# thrown away, and prints how long it took, in microseconds.
run_timed() {
  python3 -c 'import os, sys, time
argv = open(sys.argv[1], "rb").read().split(b"\0")[:-1]
start = time.perf_counter()
pid = os.posix_spawnp(argv[0], argv, os.environ,
                      file_actions=[(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])
_, status = os.waitpid(pid, 0)
took = time.perf_counter() - start
if status:
    sys.exit(f"{argv[0].decode()} failed")
print(round(took * 1e6))' "$1"
}
parlivo_read_book() { run_timed "$work/ours"; }
xmllint_noout() { run_timed "$work/theirs"; }

# The maximum resident size of one run, in MiB.
peak_mib() {
  /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1
  awk '{ printf "%.1f", $1 / 1024 }' "$work/peak"
}

# The instructions of one run under callgrind.
instructions_of() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    awk '/Collected/ { print $NF }'
}

# compare CODE HOME FOLDER [PAGES]: the book CODE of HOME, whose files are in FOLDER
compare() {
  local code=$1 book_home=$2 folder=$3 units=${4:-0}
  # The files that start as XML does, in one process (a look per file took minutes for
  # thousands of them).
  mapfile -d '' files < <(find "$folder" -type f -print0 | sort -z |
    LC_ALL=C xargs -0 awk 'FNR == 1 { if (substr($0, 1, 5) == "<?xml") printf "%s%c", FILENAME, 0; nextfile }')
  [ ${#files[@]} -gt 0 ] || { echo "no XML files under $folder" >&2; exit 1; }
  printf '%s\0' "$tool" "$book_home" "$code" >"$work/ours"
  printf '%s\0' xmllint --noout "${files[@]}" >"$work/theirs"
  alternate_reported "$code (${#files[@]} XML files)" "$runs" parlivo_read_book xmllint_noout "$units" "content page"
  echo "  peak memory: $(peak_mib "$tool" "$book_home" "$code") against $(peak_mib xmllint --noout "${files[@]}") MiB"
  if $instructions; then
    local ours theirs
    ours=$(instructions_of "$tool" "$book_home" "$code")
    theirs=$(instructions_of xmllint --noout "${files[@]}")
    awk -v ours="$ours" -v theirs="$theirs" -v units="$units" 'BEGIN {
      printf "  instructions: %.2f M against %.2f M (%.3f)\n", ours / 1e6, theirs / 1e6, ours / theirs
      if (units > 0) printf "  per content page: %.1f K against %.1f K\n", ours / units / 1e3, theirs / units / 1e3
    }'
  fi
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
compare PL7A "$work/PL7A" "$("$tool" --install "$work/PL7A" testdata/books/PL7A)"
for count in "${pages[@]}"; do
  compare "B$count" "$work/B$count" "$("$tool" --build "$work/B$count" "B$count" "$count")" "$count"
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
