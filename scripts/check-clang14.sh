#!/usr/bin/env bash
# Checks that every source the fuzz build compiles compiles under Debian 12's clang (14), without
# building: GCC, which the other builds use, takes C++20 that clang 14 refuses (a lambda that
# captures a structured binding; qpdf's headers as C++20). It configures the fuzz preset into a
# folder of its own and runs each of its compile commands with -fsyntax-only, four at a time
# (PARLIVO_CHECK_JOBS to change), through ccache as a build is, so a second run checks again
# only what changed. Prints each failing source's errors; exits non-zero on any.
# Its cost is in .ci/README.md ("Before a stop").
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang++ >/dev/null || { echo "check-clang14: clang++ is not installed" >&2; exit 1; }
build=build/clang-syntax
cmake --preset fuzz -B "$build" >/dev/null

. scripts/syntax-only.sh
failures=$(syntax_commands "$build" '[^ ]+\.cpp' | syntax_failures "$build" "${PARLIVO_CHECK_JOBS:-4}")
if [ -n "$failures" ]; then
  printf '%s\n' "$failures"
  echo "check-clang14: sources that Debian 12's clang does not compile (above)" >&2
  exit 1
fi
