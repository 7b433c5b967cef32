#!/usr/bin/env bash
# Builds and runs the tests as CI does: every test under asan, then the folders where threads
# meet under tsan (both unity builds). Name presets to run only those: scripts/test.sh dev is
# the quick local run, and the one build that compiles every source on its own.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(asan tsan)
jobs=$(nproc)

for preset in "${presets[@]}"; do
  echo "=== preset $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done
