#!/usr/bin/env bash
# The test command: installs what is missing, builds and runs every test but the benchmarks.
# PRESET picks the build: ci (the default: warnings as errors, ASan and UBSan), dev (ASan and
# UBSan) or release (optimised, no sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${PRESET:-ci}
case "$preset" in
    dev | release | ci) ;;
    *)
        echo "PRESET must be dev, release or ci (not $preset)" >&2
        exit 2
        ;;
esac
. scripts/lib/build.sh
scripts/install-deps.sh
scripts/check-layers.sh
build_preset "$preset"
ctest --preset "$preset"
