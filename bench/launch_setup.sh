# Sourced by the launch benchmarks of bench/: the arguments they share and their scratch folder.
#   launch_setup NAME DEFAULT_RUNS [BUILD_DIR] [RUNS]
# Sets `app` (BUILD_DIR's parlivo, default build/rel; the caller stops when it is not built),
# `runs` (RUNS, else DEFAULT_RUNS) and `work`, a new folder under /tmp named after NAME that is
# removed when the script exits.

launch_setup() {
  local name=$1 default_runs=$2 build=${3:-build/rel}
  runs=${4:-$default_runs}
  app=$build/parlivo
  [ -x "$app" ] || { echo "no $app: build the target parlivo first" >&2; exit 1; }
  work=$(mktemp -d "/tmp/parlivo-$name-XXXXXX")
  trap 'rm -rf "$work"' EXIT
}

# Marks HOME's user as past the welcome screens (its user defaults say the application was launched
# before), so that its first screen is the main tab bar, as on every launch after the first.
past_welcome() {
  python3 -c 'import json, os, sys
path = sys.argv[1]
values = json.load(open(path)) if os.path.exists(path) else {}
values["everLaunched"] = True
json.dump(values, open(path, "w"))' "$1/Library/Preferences/com.parlivo.app.json"
}

# One launch on HOME under callgrind (VALGRIND_OPTIONS... added to its own), its counters dumped
# once the first screen is out; prints the path of the dump. The caller removes `$work/callgrind.*`.
callgrind_to_first_screen() {
  local home=$1 first pid out=$work/callgrind
  shift
  coproc counted {
    exec valgrind --tool=callgrind "$@" --callgrind-out-file="$out.%p" --dump-instr=no \
      "$app" --home "$home" --network none 2>/dev/null
  }
  pid=$counted_PID
  read -r first <&"${counted[0]}"
  # Under valgrind the process is slow to reach its prompt; its counters only grow by the
  # little it does after the screen.
  sleep 3
  callgrind_control -d "$pid" >/dev/null 2>&1
  while [ ! -s "$out.$pid.1" ]; do sleep 0.1; done
  sleep 0.5
  exec {counted[1]}>&-
  cat <&"${counted[0]}" >/dev/null
  wait "$pid"
  echo "$out.$pid.1"
}
