#!/usr/bin/env bash
# Builds parlivo and starts it; every argument goes to parlivo (see README).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target parlivo
exec ./build/dev/parlivo "$@"
