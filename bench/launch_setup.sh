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
