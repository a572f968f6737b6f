#!/usr/bin/env bash
# Builds the release preset, runs every benchmark (label bench) and prints their rows as one
# table: measure, project, floor (or peer) and the ratio of the medians. Each benchmark's own
# output, with every round's figure, goes to build/release/bench-logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(( $(nproc) < 6 ? $(nproc) : 6 ))" >/dev/null
logs=build/release/bench-logs
mkdir -p "$logs"
status=0
ctest --preset bench --output-log "$logs/ctest.log" >/dev/null || status=$?
echo "| measure | project | floor or peer | ratio |"
echo "|---|---|---|---|"
# The verbose log puts each test's number in front of its lines ("1446: BENCH ...").
sed -E -n 's/^([0-9]+: )?BENCH\t/BENCH\t/p' "$logs/ctest.log" |
    awk -F'\t' '{ printf "| %s | %s | %s | %s |\n", $2, $3, $4, $5 }'
if ((status)); then
    echo "some benchmarks failed: see $logs/ctest.log" >&2
fi
exit "$status"
