#!/usr/bin/env bash
# The launch of `parlivo` with an empty script: the time until its first screen has been
# printed (the first line of the screen's text arrives) and the whole process (the end of the
# script quits it). A fresh home (a new empty folder each run: the settings and the application
# database are made) alternates with an existing home (a folder one launch has set up, whose
# first screen is the welcome screens again), a home past the welcome screens (its first screen
# is the main tab bar) and a filled home (the existing home with 100,000 files added owner-only,
# as the application unpacks books), and on each home the default network (no server named, so a
# local server is started) alternates with `--network none` (no server), which of the two goes
# first changing every round. The existing and the filled home alternate too, in turn first.
#   bench/measure_launch.sh [BUILD_DIR] [RUNS]
# BUILD_DIR holds parlivo (default build/rel, a RelWithDebInfo build); RUNS is how many launches
# each kind of home and network gets (default 50). Prints the median, mean and best of each, how
# much longer the default network's median first screen is, and the median of the per-round
# ratios of the filled home's first screen over the existing one's.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/launch_setup.sh

launch_setup launch 50 "$@"
: >"$work/script"

# One launch with the home and the options after it; sets `shown` and `whole` to its
# microseconds, read from bash's own clock so that no process is started to read the time.
launch() {
  local home=$1 start=${EPOCHREALTIME/./} first fd pid end
  shift
  exec {fd}< <("$app" --home "$home" "$@" --script "$work/script" 2>/dev/null)
  pid=$!
  read -r first <&"$fd"
  # The line that tells of the local server comes before the screen.
  if [[ $first == "parlivo: "* ]]; then
    read -r first <&"$fd"
  fi
  end=${EPOCHREALTIME/./}
  shown=$((10#$end - 10#$start))
  cat <&"$fd" >/dev/null
  exec {fd}<&-
  wait "$pid"
  end=${EPOCHREALTIME/./}
  whole=$((10#$end - 10#$start))
}

# Launches the home once with each network, in the order the round gives, and adds the times to
# the lists KIND_NETWORK_shown and KIND_NETWORK_whole (NETWORK: local or none). A fresh home is
# removed after each launch.
launch_both() {
  local kind=$1 home=$2 round=$3 network
  local -a order=(none local)
  ((round % 2)) && order=(local none)
  for network in "${order[@]}"; do
    if [ "$network" = none ]; then
      launch "$home" --network none
    else
      launch "$home"
    fi
    [ "$kind" = fresh ] && rm -rf "$home"
    local -n shown_list=${kind}_${network}_shown whole_list=${kind}_${network}_whole
    shown_list+=("$shown") whole_list+=("$whole")
    unset -n shown_list whole_list
  done
}

median() {
  sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

summary() {
  sort -n | awk -v what="$1" '{ t[NR] = $1; sum += $1 }
    END { printf "  %-46s median %6d us, mean %6d us, best %6d us (%d runs)\n",
                 what, t[int((NR + 1) / 2)], sum / NR, t[1], NR }'
}

declare -a fresh_none_shown fresh_none_whole fresh_local_shown fresh_local_whole
declare -a existing_none_shown existing_none_whole existing_local_shown existing_local_whole
declare -a returning_none_shown returning_none_whole returning_local_shown returning_local_whole
declare -a filled_none_shown filled_none_whole filled_local_shown filled_local_whole
launch "$work/existing"
cp -r "$work/existing" "$work/returning"
past_welcome "$work/returning"
launch "$work/returning"
cp -r "$work/existing" "$work/filled"
fill_home "$work/filled" 100 1000
launch "$work/filled"
for ((i = 0; i < runs; i++)); do
  launch_both fresh "$work/fresh-$i" "$i"
  if ((i % 2)); then
    launch_both existing "$work/existing" "$i"
    launch_both filled "$work/filled" "$i"
  else
    launch_both filled "$work/filled" "$i"
    launch_both existing "$work/existing" "$i"
  fi
  launch_both returning "$work/returning" "$i"
done

declare -A network_name=([local]="default network" [none]="--network none")
declare -A what_name=([shown]="first screen" [whole]="whole process")
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "launch of parlivo:"
for what in shown whole; do
  for kind in fresh existing returning filled; do
    for network in local none; do
      declare -n list=${kind}_${network}_${what}
      printf '%s\n' "${list[@]}" | summary "$kind home, ${network_name[$network]}, ${what_name[$what]}"
      unset -n list
    done
  done
done
for kind in fresh existing returning filled; do
  declare -n with_server=${kind}_local_shown without=${kind}_none_shown
  difference=$(($(printf '%s\n' "${with_server[@]}" | median) - $(printf '%s\n' "${without[@]}" | median)))
  printf '  %-46s %+6d us\n' "$kind home, first screen, default over none" "$difference"
  unset -n with_server without
done
for network in local none; do
  declare -n filled=filled_${network}_shown existing=existing_${network}_shown
  for ((i = 0; i < runs; i++)); do
    echo "${filled[i]} ${existing[i]}"
  done | awk '{ print $1 / $2 }' | sort -g |
    awk -v what="filled over existing home, ${network_name[$network]}, first screen" \
      '{ r[NR] = $1 } END { printf "  %-46s %.3f (median of %d rounds)\n", what, r[int((NR + 1) / 2)], NR }'
  unset -n filled existing
done
