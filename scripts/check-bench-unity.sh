#!/usr/bin/env bash
# Compiles the benchmarks as a unity build batches them, which no CI build otherwise makes (the
# sanitizer presets leave the benchmarks out): a private name that two of bench/'s sources
# repeat breaks only there. Without building: it configures a unity build with the benchmarks
# into build/bench-unity and runs the compile commands of bench/'s batches, and of its sources
# compiled on their own, with -fsyntax-only, through ccache as a build is. Prints the errors;
# exits non-zero on any. Its cost is in .ci/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/bench-unity
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPARLIVO_UNITY_BUILD=ON \
  -DPARLIVO_BUILD_BENCHMARKS=ON >/dev/null

. scripts/syntax-only.sh
commands=$(syntax_commands "$build" '[^ ]*(/unity/[^/ ]+/bench_[0-9]+|/bench/[^/ ]+)\.cpp')
[ -n "$commands" ] || { echo "check-bench-unity: no benchmark sources in $build" >&2; exit 1; }
failures=$(printf '%s\n' "$commands" | syntax_failures "$build" "$(nproc)")
if [ -n "$failures" ]; then
  printf '%s\n' "$failures"
  echo "check-bench-unity: the benchmarks do not compile in a unity build (above)" >&2
  exit 1
fi
echo "check-bench-unity: $(printf '%s\n' "$commands" | wc -l) benchmark batches and sources compile in a unity build"
