#!/usr/bin/env bash
# The record store as a whole process (parlivo_record_rows) against a program of prepared
# statements on SQLite alone (parlivo_sqlite_rows), alternating in one run: a bulk insert of
# ROWS rows in one transaction into a new file, and ROWS selects by key on a file of ROWS rows
# (both sides read the same file).
#   bench/compare_sqlite.sh [BUILD_DIR] [RUNS] [ROWS...]
# BUILD_DIR holds both programs (default build/rel, a RelWithDebInfo build); RUNS is the number
# of pairs per case (default 20); ROWS defaults to 10000 100000.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/alternate.sh

build=${1:-build/rel}
runs=${2:-20}
shift $(($# < 2 ? $# : 2))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000)
ours_tool=$build/parlivo_record_rows
theirs_tool=$build/parlivo_sqlite_rows
for tool in "$ours_tool" "$theirs_tool"; do
  [ -x "$tool" ] || { echo "no $tool: build the targets parlivo_record_rows and parlivo_sqlite_rows" >&2; exit 1; }
done

home=$(mktemp -d /tmp/parlivo-compare-sqlite-XXXXXX)
trap 'rm -rf "$home"' EXIT

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for rows in "${sizes[@]}"; do
  record_store_insert() { "$ours_tool" insert "$home" "$rows"; }
  sqlite3_insert() { "$theirs_tool" insert "$home/direct.db" "$rows"; }
  alternate "bulk insert of $rows rows in one transaction" "$runs" record_store_insert sqlite3_insert
  # One file of the size for both selecting sides, written by the record store.
  database=$("$ours_tool" insert "$home" "$rows" | head -n1)
  record_store_select() { "$ours_tool" select "$home" "$rows"; }
  sqlite3_select() { "$theirs_tool" select "$database" "$rows"; }
  alternate "$rows selects by key" "$runs" record_store_select sqlite3_select
done
