#!/usr/bin/env bash
# The online fight on the game's own road: installs what is missing, builds, starts the dev
# server and the socket server on free loopback ports, and runs two galdora-desktop phones over
# the demo data, each with its own login (its own settings folder) and its own socket
# connection. Each phone goes by taps from the town map to the arena, switches to the online
# mode, closes its first-time hint, chooses two roosters and starts; the dev server pairs the
# two, and both play the whole fight by taps (the move buttons and the pattern targets) to its
# ending popup. Every line of a phone is printed with its name ("phone 1: ..."), and at the end
# the dev server's commit lines; PNG snapshots of each phone go to OUTPUT_DIR/phone-1 and
# OUTPUT_DIR/phone-2, replacing those an earlier run left there.
#
#   scripts/run-online-demo.sh [OUTPUT_DIR]
#       OUTPUT_DIR: relative to the current folder; default: online-demo-output in the
#       repository.
#
# The phones play at 60 frames a second of real time: the fight's waits are measured on each
# phone's own clock, so both must run at the pace of the world between them.
# PRESET, GALDORA_DEMO_SKIP_BUILD and GALDORA_BUILD_DIR as for scripts/run-demo.sh. INT and
# TERM stop the servers and the phones and remove the run's folder ("interrupted", exit 130).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if (($# > 1)) || [[ "${1:-}" == -* ]]; then
    echo "usage: scripts/run-online-demo.sh [OUTPUT_DIR]" >&2
    exit 2
fi
output=$(realpath -m -- "${1:-$root/online-demo-output}")
cd "$root"
. scripts/lib/build.sh
. scripts/lib/servers.sh
preset_from_environment
build_for_demo "$root"

runs_begin online-demo
start_stand_in_servers "$root" "$build"
copy_demo_data "$root"

# The road of one phone, in design points (480 wide, y up): the arena building, the online
# mode button, the three texts of its first-time hint, the first two roosters' ticks and the
# fight button; then the attack button of the move selector, which also taps the pattern
# target under way, until the ending popup, whose button leads back.
taps=(
    --tap MAP_SCENE@12,210
    --tap FightSceneLoader@433,90
    --tap FightSceneLoader@240,135/1 --tap FightSceneLoader@240,135/1
    --tap FightSceneLoader@240,135/1
    --tap FightSceneLoader@167,191/1 --tap FightSceneLoader@167,159/1
    --tap FightSceneLoader@367,32/1
    --tap-repeat FightView@190,40/0.4
    --tap GameEndingPopup@240,60/3
)
phone_pids=()
for phone in 1 2; do
    mkdir -p "$output/phone-$phone"
    rm -f "$output/phone-$phone"/scene-*.png "$output/phone-$phone"/tap-*.png
    # The phone ends with this subshell (it stops with its parent).
    (
        "$build/galdora-desktop" --realtime --data "$work/data" --options "$work/options.json" \
            --writable "$work/phone-$phone" --snapshots "$output/phone-$phone" \
            --snapshot-scenes "${taps[@]}" --exit-after-taps --timeout 240 2>&1 |
            sed -u "s/^/phone $phone: /"
    ) 3>&- &
    phone_pids+=($!)
    runs_pids+=($!)
done
status=0
for pid in "${phone_pids[@]}"; do
    wait "$pid" || status=$?
done
runs_pids=("${runs_pids[@]:0:${#runs_pids[@]}-2}")
echo "dev server commits:"
grep "fight/online/commit" "$work/dev-server.log" || true
if ((status != 0)); then
    echo "the online demo failed (a phone exited with $status; its reason is above)" >&2
    exit "$status"
fi
echo "snapshots in $output: phone-1, phone-2"
