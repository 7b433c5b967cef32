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
