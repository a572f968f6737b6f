#!/usr/bin/env bash
# The main road: installs what is missing, builds, starts the dev server and the socket server on
# free loopback ports, runs galdora-desktop over the demo data through the logo, loading and login to the
# town map, taps the shop building and the shop's back button, then the campaign building, the
# campaign's first level and its BATTLE button, the fight entry's fight button, and after the
# automatic fight its ending popup, back to the campaign (design points of the demo's art), and
# stops everything again. Each scene change, tap and
# server request prints one line; PNG snapshots of the scenes and of each tap's result go to the
# output folder, replacing the snapshots an earlier run left there.
#
#   scripts/run-demo.sh [OUTPUT_DIR]   (relative to the current folder; default: demo-output in
#                                       the repository)
#
# PRESET picks the build (default ci). GALDORA_DEMO_SKIP_BUILD=1 uses the binaries already built
# in build/$PRESET (or GALDORA_BUILD_DIR) and installs nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Taken from the caller's folder, before moving to the repository.
output=$(realpath -m -- "${1:-$root/demo-output}")
cd "$root"
preset=${PRESET:-ci}
case "$preset" in
    dev | release | ci) ;;
    *)
        echo "PRESET must be dev, release or ci (not $preset)" >&2
        exit 2
        ;;
esac
build=${GALDORA_BUILD_DIR:-$root/build/$preset}

if [[ "${GALDORA_DEMO_SKIP_BUILD:-0}" != 1 ]]; then
    scripts/install-deps.sh
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)" --target galdora-desktop galdora-dev-server
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/galdora-demo.XXXXXX")
# The servers stop when their input closes: they read a pipe only this script writes to, so
# they end with it however it ends.
mkfifo "$work/alive"
exec 3<>"$work/alive"
pids=()
stop_all() {
    exec 3>&-
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap stop_all EXIT

# Starts a server in the background and waits for its ready line.
start_server() {
    local name=$1 ready=$2
    shift 2
    "$@" --watch-stdin <"$work/alive" 3>&- >"$work/$name.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        if grep -q "$ready" "$work/$name.log"; then
            echo "$name: $(grep -m1 "$ready" "$work/$name.log")"
            return
        fi
        if ! kill -0 "${pids[-1]}" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    echo "$name did not start:" >&2
    cat "$work/$name.log" >&2
    exit 1
}

# Both servers on free loopback ports; the demo data is pointed at them. The socket server asks
# the dev server whether a registration is that of a login, so it starts second, and the dev
# server's base info is then pointed at it.
start_server dev-server "listening on " "$build/tools/dev-server/galdora-dev-server" \
    --data "$root/tools/dev-server/data" --api "$root/data/demo/server_api.json" \
    --settings "$root/data/demo/build_settings.json" --port 0
port=$(sed -n 's/^listening on \([0-9]*\).*/\1/p' "$work/dev-server.log" | head -n1)
start_server socket-server "LISTENING " node "$root/tools/socketio-peer/register_server.js" \
    --port 0 --dev-server "http://127.0.0.1:$port"
socket_port=$(sed -n 's/^LISTENING \([0-9]*\).*/\1/p' "$work/socket-server.log" | head -n1)
curl -fsS -o /dev/null -H "Content-Type: application/json" \
    -d "{\"socketUrl\": \"http://127.0.0.1:$socket_port\"}" "http://127.0.0.1:$port/__control"

cp -r "$root/data/demo" "$work/data"
sed -i "s|http://127.0.0.1:8585/|http://127.0.0.1:$port/|g" "$work/data/manifests/project.manifest"
sed "s|\"server\": \"local\"|\"server\": \"http://127.0.0.1:$port/api/v1\"|" \
    "$root/data/demo/options.json" >"$work/options.json"
if ! grep -q "127.0.0.1:$port/api/v1" "$work/options.json"; then
    echo "cannot point the demo options at the dev server" >&2
    exit 1
fi

export GALDORA_BUILD_SETTINGS="$root/data/demo/build_settings.json"
rm -f "$output"/scene-*.png "$output"/frame-*.png "$output"/tap-*.png
status=0
"$build/galdora-desktop" 3>&- --data "$work/data" --options "$work/options.json" \
    --writable "$work/writable" --snapshots "$output" --snapshot-scenes \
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
