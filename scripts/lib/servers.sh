# Sourced by the scripts that run the game against the stand-in servers (bash, set -euo pipefail).
#
#   runs_begin NAME    a fresh work folder in $work (TMPDIR/galdora-NAME.XXXXXX), removed at the
#                      end however the script ends; folders an earlier run of any script left
#                      (killed with SIGKILL) are removed first. INT and TERM stop everything,
#                      say "interrupted" and exit 130.
#   start_server NAME READY COMMAND...
#                      starts a server in the background (its output in $work/NAME.log) and waits
#                      for its READY line, which it prints; exits 1 with the log when it does not
#                      come. The server ends with the script: it reads a pipe only the script
#                      holds open (--watch-stdin).
#   start_stand_in_servers ROOT BUILD
#                      the dev server and the socket server on free loopback ports, the dev
#                      server's base info pointed at the socket server; sets $dev_port and
#                      $socket_port.
#   copy_demo_data ROOT
#                      a copy of the demo data in $work/data and its options in
#                      $work/options.json, pointed at the dev server started before; exports
#                      GALDORA_BUILD_SETTINGS for the game.
#   run_child COMMAND...
#                      runs a program in the background and waits for it, so that INT and TERM
#                      reach the trap at once; its exit status (the script goes on either way).
#                      The program is stopped with the others on INT and TERM.

runs_prefix=galdora-run
runs_pids=()

runs_begin() {
    local tmp=${TMPDIR:-/tmp}
    # A folder whose owner is gone was left by a run that was killed outright.
    local left owner
    for left in "$tmp/$runs_prefix".*/; do
        [[ -f "$left/owner" ]] || continue
        owner=$(<"$left/owner")
        if [[ "$owner" =~ ^[0-9]+$ && ! -d /proc/$owner ]]; then
            rm -rf -- "$left"
        fi
    done
    work=$(mktemp -d "$tmp/$runs_prefix.XXXXXX")
    echo "$$" >"$work/owner"
    # The servers stop when their input closes: a pipe only this script writes to.
    mkfifo "$work/alive"
    exec 3<>"$work/alive"
    trap runs_end EXIT
    trap 'runs_interrupted' INT TERM
}

# Stops what was started, newest first, and removes the work folder.
runs_end() {
    local status=$?
    trap - EXIT INT TERM
    exec 3>&-
    local i
    for ((i = ${#runs_pids[@]} - 1; i >= 0; i--)); do
        kill "${runs_pids[i]}" 2>/dev/null || true
    done
    for ((i = ${#runs_pids[@]} - 1; i >= 0; i--)); do
        wait "${runs_pids[i]}" 2>/dev/null || true
    done
    runs_pids=()
    [[ -z "${work:-}" ]] || rm -rf -- "$work"
    return "$status"
}

runs_interrupted() {
    runs_end || true
    echo "interrupted" >&2
    exit 130
}

start_server() {
    local name=$1 ready=$2
    shift 2
    local log="$work/$name.log"
    : >"$log"
    "$@" --watch-stdin <"$work/alive" 3>&- >"$log" 2>&1 &
    runs_pids+=($!)
    local _
    for _ in $(seq 100); do
        if grep -q -- "$ready" "$log"; then
            echo "$name: $(grep -m1 -- "$ready" "$log")"
            return
        fi
        if ! kill -0 "${runs_pids[-1]}" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    echo "$name did not start:" >&2
    cat "$log" >&2
    exit 1
}

start_stand_in_servers() {
    local root=$1 build=$2
    # The socket server asks the dev server whether a registration is that of a login, so it
    # starts second.
    start_server dev-server "listening on " "$build/tools/dev-server/galdora-dev-server" \
        --data "$root/tools/dev-server/data" --api "$root/data/demo/server_api.json" \
        --settings "$root/data/demo/build_settings.json" --port 0
    dev_port=$(sed -n 's/^listening on \([0-9]*\).*/\1/p' "$work/dev-server.log" | head -n1)
    start_server socket-server "LISTENING " node "$root/tools/socketio-peer/register_server.js" \
        --port 0 --dev-server "http://127.0.0.1:$dev_port"
    socket_port=$(sed -n 's/^LISTENING \([0-9]*\).*/\1/p' "$work/socket-server.log" | head -n1)
    curl -fsS -o /dev/null -H "Content-Type: application/json" \
        -d "{\"socketUrl\": \"http://127.0.0.1:$socket_port\"}" \
        "http://127.0.0.1:$dev_port/__control"
}

copy_demo_data() {
    local root=$1
    cp -r "$root/data/demo" "$work/data"
    sed -i "s|http://127.0.0.1:8585/|http://127.0.0.1:$dev_port/|g" \
        "$work/data/manifests/project.manifest"
    sed "s|\"server\": \"local\"|\"server\": \"http://127.0.0.1:$dev_port/api/v1\"|" \
        "$root/data/demo/options.json" >"$work/options.json"
    if ! grep -q "127.0.0.1:$dev_port/api/v1" "$work/options.json"; then
        echo "cannot point the demo options at the dev server" >&2
        exit 1
    fi
    export GALDORA_BUILD_SETTINGS="$root/data/demo/build_settings.json"
}

run_child() {
    "$@" 3>&- &
    local pid=$!
    runs_pids+=("$pid")
    local status=0
    wait "$pid" || status=$?
    unset 'runs_pids[-1]'
    return "$status"
}
