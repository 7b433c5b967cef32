# Sourced by the whole-process comparisons of bench/: runs two commands in turn and summarises.
#   alternate LABEL RUNS OURS THEIRS [UNITS UNIT]
# OURS and THEIRS are names of shell functions (or commands) run without arguments, alternating,
# RUNS times each; which goes first alternates too, so that neither always runs on a warmer
# cache. Times are read from bash's own clock (EPOCHREALTIME), so no process is started to read
# them. Prints each side's median and best and the median of the per-pair ratios (ours / theirs);
# given UNITS, the amount of work a run does, also each median per UNIT.
#   alternate_reported LABEL RUNS OURS THEIRS [UNITS UNIT]
# The same, but each run's time is the one the command prints on its last line, in microseconds:
# for a part of the work that the command times itself.

alternate() {
  run_alternating "$1" "$2" "$3" "$4" "${5:-0}" "${6:-unit}" timed_by_clock
}

alternate_reported() {
  run_alternating "$1" "$2" "$3" "$4" "${5:-0}" "${6:-unit}" timed_by_command
}

# Sets `took` to the run's time in microseconds: the whole run's, or the one it printed last.
timed_by_clock() {
  local start=${EPOCHREALTIME/./}
  "$1" >/dev/null
  took=$((10#${EPOCHREALTIME/./} - 10#$start))
}
timed_by_command() {
  took=$("$1" | tail -n1)
}

run_alternating() {
  local label=$1 runs=$2 ours=$3 theirs=$4 units=$5 unit=$6 time_run=$7
  local a b i took pairs=()
  for ((i = 0; i < runs; i++)); do
    if ((i % 2 == 0)); then
      "$time_run" "$ours"; a=$took
      "$time_run" "$theirs"; b=$took
    else
      "$time_run" "$theirs"; b=$took
      "$time_run" "$ours"; a=$took
    fi
    pairs+=("$a $b")
  done
  printf '%s\n' "${pairs[@]}" | awk -v label="$label" -v ours="$ours" -v theirs="$theirs" -v units="$units" -v unit="$unit" '
    function median(v, n,   i, j, t) {
      for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
      return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    { n++; a[n] = $1; b[n] = $2; r[n] = $1 / $2 }
    END {
      best_a = a[1]; best_b = b[1]
      for (i = 1; i <= n; i++) { if (a[i] < best_a) best_a = a[i]; if (b[i] < best_b) best_b = b[i] }
      printf "%s (%d pairs):\n", label, n
      printf "  %-22s median %8.0f us, best %8d us\n", ours, median(a, n), best_a
      printf "  %-22s median %8.0f us, best %8d us\n", theirs, median(b, n), best_b
      printf "  median of the per-pair ratios: %.3f\n", median(r, n)
      if (units > 0) {
        printf "  per %s: %.2f against %.2f us\n", unit, median(a, n) / units, median(b, n) / units
      }
    }'
}
