#!/usr/bin/env bash
# The test command: installs what is missing, builds with the CI preset
# (warnings as errors, ASan and UBSan) and runs every test but the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset=${PRESET:-ci}
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
