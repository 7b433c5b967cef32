#!/usr/bin/env bash
# Writes the functions `parlivo` runs up to its first screen, on a fresh home, an existing one and
# one past the welcome screens, to device/launch-functions.txt, one linker symbol a line: the link
# of `parlivo` places them together at the front of its machine code (lld's
# --symbol-ordering-file), so that a launch faults in a few neighbouring pages of code instead of
# pages spread over the whole executable.
# A list grown stale costs only faults: names no longer there are passed over.
#   bench/launch_order.sh [BUILD_DIR]
# BUILD_DIR holds parlivo (default build/rel, a RelWithDebInfo build).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/launch_setup.sh

launch_setup order 1 "$@"
list=device/launch-functions.txt

# The functions of the executable that one launch runs before its first screen (callgrind, its
# counters dumped once the screen is out), by their linker names.
functions_to_first_screen() {
  local dump
  dump=$(callgrind_to_first_screen "$1" --demangle=no)
  # A function is named once, where it first appears ("fn=(id) name" or "cfn=(id) name", objects alike); it ran
  # when it has a block of its own ("fn=") under the executable's object ("ob=").
  awk -v app="$(realpath "$app")" '
    /^c?ob=\([0-9]+\) / { id = $1; sub(/^c/, "", id); path = $0; sub(/^c?ob=\([0-9]+\) /, "", path); ours[id] = (path == app) }
    /^ob=/ { inside = ours[$1] }
    /^c?fn=\([0-9]+\) / { id = $1; sub(/^c/, "", id); name = $0; sub(/^c?fn=\([0-9]+\) /, "", name); names[id] = name }
    /^fn=/ && inside { ran[$1] = 1 }
    END { for (id in ran) if (id in names) print names[id] }
  ' "$dump"
  rm -f "$work"/callgrind.*
}

# A fresh home, the same home set up (the welcome screens again), then past the welcome screens.
{
  functions_to_first_screen "$work/home"
  functions_to_first_screen "$work/home"
  past_welcome "$work/home"
  functions_to_first_screen "$work/home"
} | sed 's/\x27[0-9]*$//' | grep -v -E "^0x|[ ()]" | sort -u >"$list"
echo "$(wc -l <"$list") functions in $list"
