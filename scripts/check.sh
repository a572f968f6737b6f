#!/usr/bin/env bash
# The test command: installs what is missing, builds and runs every test but the benchmarks,
# then the screen gallery (scripts/gallery.sh) with its runs of each case alone.
# PRESET picks the build: ci (the default: warnings as errors, ASan and UBSan), dev (ASan and
# UBSan) or release (optimised, no sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/build.sh
preset_from_environment
scripts/install-deps.sh
scripts/check-layers.sh
build_preset "$preset"
scripts/check-unit-names.py "build/$preset"
ctest --preset "$preset" -j "$(test_jobs)"
# The gallery again, each case alone too: a case whose picture differs when it runs alone
# leaks state into the next ones.
PRESET="$preset" GALDORA_GALLERY_SKIP_BUILD=1 scripts/gallery.sh "build/$preset/gallery-check"
