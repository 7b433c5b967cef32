#!/usr/bin/env bash
# What the launch of `parlivo` costs up to its first screen, in counts that the machine's load
# does not change: page faults (the kernel's count for the process, read once the screen is
# printed and the process waits for its first command) and, with --instructions, instructions
# (valgrind's callgrind, its counters dumped at the same point). A fresh home (a new empty
# folder: the settings and databases are made), an existing home (one launch has set it up; its
# first screen is the welcome screens again) and a home past the welcome screens (its first
# screen is the main tab bar).
#   bench/count_launch.sh [--instructions] [BUILD_DIR] [RUNS]
# BUILD_DIR holds parlivo (default build/rel); RUNS is how many launches of each home the page
# faults are counted over (default 20; the median and the least are printed). Instructions are
# counted once per home: they do not vary between runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/launch_setup.sh

instructions=false
if [ "${1:-}" = --instructions ]; then
  instructions=true
  shift
fi
launch_setup count 20 "$@"

# Minor and major page faults in a line of /proc/PID/stat.
faults_in() {
  local fields=${1##*) }
  awk '{ print $8 + $10 }' <<<"$fields"
}

# One launch with the home; prints the page faults (minor and major) to its first screen, of the
# whole process and of its main thread (what the first screen waits for; other threads, such as
# the transfer thread loading libcurl, run beside it). The count goes on across exec, so what the
# forked shell took before it is taken off.
faults() {
  local first pid before after main
  coproc launch {
    read -r before <"/proc/$BASHPID/stat"
    printf '%s\n' "$before" >"$work/before"
    exec "$app" --home "$1" --network none 2>/dev/null
  }
  pid=$launch_PID
  read -r first <&"${launch[0]}"
  wait_for_prompt "$pid"
  read -r after <"/proc/$pid/stat"
  read -r main <"/proc/$pid/task/$pid/stat"
  read -r before <"$work/before"
  exec {launch[1]}>&-
  cat <&"${launch[0]}" >/dev/null
  wait "$pid"
  echo $(($(faults_in "$after") - $(faults_in "$before"))) $(($(faults_in "$main") - $(faults_in "$before")))
}

# One launch under callgrind; prints the instructions to its first screen.
instructions_to_first_screen() {
  local dump
  dump=$(callgrind_to_first_screen "$1")
  awk '/^summary:/ { print $2; exit }' "$dump"
  rm -f "$work"/callgrind.*
}

# The median and least of the whole process's faults (the first column), then of the main thread's.
summary() {
  local lines
  lines=$(cat)
  median_and_least() {
    sort -n | awk '{ t[NR] = $1 } END { printf "median %5d, least %5d", t[int((NR + 1) / 2)], t[1] }'
  }
  printf '  %-14s %s; main thread %s (%d runs)\n' "$1" "$(cut -d' ' -f1 <<<"$lines" | median_and_least)" \
    "$(cut -d' ' -f2 <<<"$lines" | median_and_least)" "$(wc -l <<<"$lines")"
}

faults "$work/existing" >/dev/null
cp -r "$work/existing" "$work/returning"
past_welcome "$work/returning"
faults "$work/returning" >/dev/null
fresh=() existing=() returning=()
for ((i = 0; i < runs; i++)); do
  fresh+=("$(faults "$work/fresh-$i")")
  rm -rf "$work/fresh-$i"
  existing+=("$(faults "$work/existing")")
  returning+=("$(faults "$work/returning")")
done
echo "page faults of parlivo to its first screen:"
printf '%s\n' "${fresh[@]}" | summary "fresh home"
printf '%s\n' "${existing[@]}" | summary "existing home"
printf '%s\n' "${returning[@]}" | summary "past welcome"

if $instructions; then
  echo "instructions of parlivo to its first screen:"
  # The first launch makes the home the second finds.
  printf '  %-14s %d\n' "fresh home" "$(instructions_to_first_screen "$work/counted")"
  printf '  %-14s %d\n' "existing home" "$(instructions_to_first_screen "$work/counted")"
fi
