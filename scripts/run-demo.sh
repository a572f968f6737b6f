#!/usr/bin/env bash
# The main road: installs what is missing, builds, starts the dev server and the socket server on
# free loopback ports, runs galdora-desktop over the demo data through the logo, loading and login
# to the town map, taps the shop building and the shop's back button, then the campaign building,
# the campaign's first level and its BATTLE button, the fight entry's fight button, and after the
# automatic fight its ending popup, back to the campaign (design points of the demo's art), and
# stops everything again. Each scene change, tap and server request prints one line; PNG
# snapshots of the scenes and of each tap's result go to the output folder, replacing the
# snapshots an earlier run left there.
#
#   scripts/run-demo.sh [--realtime] [OUTPUT_DIR]
#       OUTPUT_DIR: relative to the current folder; default: demo-output in the repository.
#       --realtime: play at 60 frames a second for a person watching; by default the game's
#       clock moves by the frame and the road runs as fast as the machine allows.
#
# PRESET picks the build (default ci). GALDORA_DEMO_SKIP_BUILD=1 uses the binaries already built
# in build/$PRESET (or GALDORA_BUILD_DIR) and installs nothing. INT and TERM stop the servers
# and the game and remove the run's folder ("interrupted", exit 130).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pace=()
if [[ "${1:-}" == --realtime ]]; then
    pace=(--realtime)
    shift
fi
if (($# > 1)) || [[ "${1:-}" == -* ]]; then
    echo "usage: scripts/run-demo.sh [--realtime] [OUTPUT_DIR]" >&2
    exit 2
fi
# Taken from the caller's folder, before moving to the repository.
output=$(realpath -m -- "${1:-$root/demo-output}")
cd "$root"
. scripts/lib/build.sh
. scripts/lib/servers.sh
preset_from_environment
build_for_demo "$root"

runs_begin demo
start_stand_in_servers "$root" "$build"

copy_demo_data "$root"
rm -f "$output"/scene-*.png "$output"/frame-*.png "$output"/tap-*.png
status=0
run_child "$build/galdora-desktop" "${pace[@]}" --data "$work/data" \
    --options "$work/options.json" --writable "$work/writable" \
    --snapshots "$output" --snapshot-scenes \
    --tap MAP_SCENE@96,114 --tap ShopScene@20,245 \
    --tap MAP_SCENE@330,205 --tap CampaignScene@70,90 \
    --tap CampaignScene@240,64 --tap FightSceneLoader@367,32 --tap FightScene@240,135/40 \
    --exit-after-taps --timeout 150 || status=$?
if ((status != 0)); then
    echo "the demo run failed (galdora-desktop exited with $status; its reason is above)" >&2
    exit "$status"
fi
echo "snapshots in $output:"
ls "$output"
