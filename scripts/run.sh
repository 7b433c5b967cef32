#!/usr/bin/env bash
# Builds parlivo and starts it; every argument goes to parlivo (see README).
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake --preset dev >/dev/null
if [ ! -x build/dev/parlivo ]; then
  cores=$(nproc)
  echo "run.sh: the first build compiles the whole application: about 60 CPU-minutes," \
    "so about $(((60 + cores - 1) / cores)) minutes on this machine's $cores cores; later builds take seconds"
fi
cmake --build --preset dev -j "$(nproc)" --target parlivo
exec ./build/dev/parlivo "$@"
