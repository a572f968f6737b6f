#!/usr/bin/env bash
# Builds the release preset and runs the benchmarks (label bench).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
ctest --preset bench
