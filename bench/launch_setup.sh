# Sourced by the launch benchmarks of bench/: the arguments they share, their scratch folder and
# the wait for the prompt.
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

# Fills HOME with FOLDERS folders of FILES small files each under Library/Caches/books, as unpacked
# books lie there, owner-only as the application makes them.
fill_home() {
  (umask 077 && python3 -c 'import os, sys
home, folders, files = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for folder in range(folders):
    path = os.path.join(home, "Library", "Caches", "books", f"B{folder}")
    os.makedirs(path)
    for file in range(files):
        with open(os.path.join(path, f"page-{file}.xml"), "w") as page:
            page.write("<page/>\n")' "$@")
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

# Waits until the process is idle at its prompt: the first screen is out, the thread that reads
# standard input waits in poll (system call 7), a local server's listen loop in accept (43) and
# every other thread, the main loop's included, in futex (202), in two looks 10 ms apart.
idle_at_prompt() {
  local pid=$1 task syscall polling=false
  for task in /proc/"$pid"/task/*; do
    # A thread that ended since the listing is no idle thread: look again.
    read -r syscall 2>/dev/null <"$task/syscall" || return 1
    case $syscall in
      "7 "*) polling=true ;;
      "43 "* | "202 "*) ;;
      *) return 1 ;;
    esac
  done
  $polling
}

wait_for_prompt() {
  local pid=$1 tries
  for ((tries = 0; tries < 500; tries++)); do
    if idle_at_prompt "$pid"; then
      sleep 0.01
      idle_at_prompt "$pid" && return 0
    fi
    sleep 0.01
  done
  echo "parlivo never waited for a command" >&2
  return 1
}
