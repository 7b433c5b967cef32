#!/usr/bin/env bash
# The record store as a whole process (parlivo_record_rows) against a program of prepared
# statements on SQLite alone (parlivo_sqlite_rows), alternating in one run: a bulk insert of
# ROWS rows in one transaction into a new file, with the heap backed by huge pages as `parlivo`
# backs it and without (--small-pages), and ROWS selects by key on a file of ROWS rows (both
# sides read the same file; up to 100,000 rows only, as a million selects take a minute a pair).
# Then insertAll of a list the caller holds, made before the insert (huge-page heap), against
# both the reference's plain insert and its insert from a list of rows it holds likewise, and
# then the insert's own time on both sides, as each program measures it, without the list.
# After each insert's pairs, one more run of each side prints its peak memory (the maximum
# resident size, /usr/bin/time); for insertAll also the peak of making the list alone.
#   CASES="insert insertAll select" bench/compare_sqlite.sh [BUILD_DIR] [RUNS] [ROWS...]
# BUILD_DIR holds both programs (default build/rel, a RelWithDebInfo build); RUNS is the number
# of pairs per case (default 20); ROWS defaults to 10000 100000 1000000; CASES (default all
# three) picks the cases.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/alternate.sh

build=${1:-build/rel}
runs=${2:-20}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)
cases=" ${CASES:-insert insertAll select} "
ours_tool=$build/parlivo_record_rows
theirs_tool=$build/parlivo_sqlite_rows
for tool in "$ours_tool" "$theirs_tool"; do
  [ -x "$tool" ] || { echo "no $tool: build the targets parlivo_record_rows and parlivo_sqlite_rows" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (package time)" >&2; exit 1; }

home=$(mktemp -d /tmp/parlivo-compare-sqlite-XXXXXX)
trap 'rm -rf "$home"' EXIT

# The peak memory of one run of the command, in MiB.
peak_memory() {
  local kib
  kib=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n1)
  awk -v kib="$kib" 'BEGIN { printf "%.1f MiB", kib / 1024 }'
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for rows in "${sizes[@]}"; do
  sqlite3_insert() { "$theirs_tool" insert "$home/direct.db" "$rows"; }
  for heap in huge-pages small-pages; do
    [[ $cases == *" insert "* ]] || break
    heap_option=()
    [ "$heap" = huge-pages ] || heap_option=(--small-pages)
    record_store_insert() { "$ours_tool" "${heap_option[@]}" insert "$home" "$rows"; }
    alternate "bulk insert of $rows rows in one transaction, record store's heap in $heap" "$runs" \
      record_store_insert sqlite3_insert
    echo "  peak memory: record_store_insert" \
      "$(peak_memory "$ours_tool" "${heap_option[@]}" insert "$home" "$rows"), sqlite3_insert" \
      "$(peak_memory "$theirs_tool" insert "$home/direct.db" "$rows")"
  done
  if [[ $cases == *" insertAll "* ]]; then
    record_store_insertAll() { "$ours_tool" insertAll "$home" "$rows"; }
    sqlite3_insertAll() { "$theirs_tool" insertAll "$home/direct.db" "$rows"; }
    alternate "insertAll of a held list of $rows records, against the plain insert" "$runs" \
      record_store_insertAll sqlite3_insert
    alternate "the same, against an insert from a held list of $rows rows" "$runs" \
      record_store_insertAll sqlite3_insertAll
    alternate_reported "the same, the insert's own time only (each list's making left out)" "$runs" \
      record_store_insertAll sqlite3_insertAll
    echo "  peak memory: record_store_insertAll" \
      "$(peak_memory "$ours_tool" insertAll "$home" "$rows") (its list alone" \
      "$(peak_memory "$ours_tool" hold "$home" "$rows")), sqlite3_insertAll" \
      "$(peak_memory "$theirs_tool" insertAll "$home/direct.db" "$rows")"
  fi
  [[ $cases == *" select "* ]] || continue
  [ "$rows" -le 100000 ] || continue
  # One file of the size for both selecting sides, written by the record store.
  database=$("$ours_tool" insert "$home" "$rows" | head -n1)
  record_store_select() { "$ours_tool" select "$home" "$rows"; }
  sqlite3_select() { "$theirs_tool" select "$database" "$rows"; }
  alternate "$rows selects by key" "$runs" record_store_select sqlite3_select
done
