#!/usr/bin/env bash
# How often an idle `parlivo` wakes up: it is launched on a home past the welcome screens (its
# first screen is the main tab bar), left at its prompt for SECONDS, and the context switches of
# all its threads over that time are counted (the kernel's voluntary and involuntary counts in
# /proc). An idle application should sleep until a timer or the user has something for it.
# Three launches, a line each: with the default network (a local server plays the servers),
# with `--network none` (no server), and with the default network once the sample student has
# signed in (a launch signs that user in again by itself).
#   bench/count_idle_wakeups.sh [BUILD_DIR] [SECONDS]
# BUILD_DIR holds parlivo (default build/rel); SECONDS defaults to 10.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/launch_setup.sh

launch_setup idle 1 "${1:-build/rel}"
seconds=${2:-10}

# The context switches of every thread of the process so far.
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { n += $2 } END { print n }'
}

# count LABEL [OPTIONS...]: one idle launch on the home, with those options.
count() {
  local label=$1 pid before after
  shift
  coproc idle { exec "$app" --home "$work/home" "$@" 2>/dev/null; }
  pid=$idle_PID
  read -r _ <&"${idle[0]}"
  wait_for_prompt "$pid"
  before=$(switches "$pid")
  sleep "$seconds"
  after=$(switches "$pid")
  exec {idle[1]}>&-
  cat <&"${idle[0]}" >/dev/null
  wait "$pid"
  awk -v n=$((after - before)) -v s="$seconds" -v label="$label" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
    'BEGIN { printf "idle parlivo, %s: %d context switches in %d s, %.1f a second (load %s)\n", label, n, s, n / s, load }'
}

# A first launch makes the home (it quits at the end of its input).
"$app" --home "$work/home" --network none </dev/null >/dev/null 2>&1
past_welcome "$work/home"
count "default network"
count "--network none" --network none
printf '%s\n' "tab 3" "tap 立即登录" "tap 请输入账号" "type 13800000000" "tap 密码" "type 123456" \
  "tap 登  录" "wait 2" "tab 3" >"$work/sign-in.txt"
signed_in=$("$app" --home "$work/home" --script "$work/sign-in.txt" 2>/dev/null)
[[ $signed_in == *'"13800000000"'* ]] ||
  { echo "the sample student's sign-in did not show on the personal tab" >&2; exit 1; }
count "default network, signed in"
