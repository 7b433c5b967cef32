#!/usr/bin/env bash
# Checks that platform/ includes nothing of the application: the platform stand-ins sit below
# every subsystem and must build on their own. Prints each offending include and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

app_folders='app|foundation|api|study|voice|books|download|account|classes|records|messaging|device|tests'
# Quoted or angle includes, also relative ones that climb out of platform/ ("../../app/X.h").
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](\\.\\./)*(${app_folders})/"

if grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' "$pattern" platform/; then
  echo "platform includes: the includes above reach outside platform/" >&2
  exit 1
fi
echo "platform includes: nothing under platform/ includes application code"
