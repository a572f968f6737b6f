#!/usr/bin/env bash
# The layer check passes on the tree and names the file, line and rule of each breach that a
# copy of the tree is given: one case per rule.
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fresh_copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/scripts"
    cp -r "$repo/engine" "$repo/game" "$repo/host" "$work/tree/"
    cp "$repo/scripts/check-layers.sh" "$repo/scripts/layers.txt" "$work/tree/scripts/"
}

# expect_breach NAME FILE INCLUDED RULE: appends the include to FILE and expects exactly that
# breach, at the new last line.
expect_breach() {
    local name=$1 file=$2 included=$3 rule=$4
    fresh_copy
    printf '#include "%s"\n' "$included" >> "$work/tree/$file"
    local line
    line=$(wc -l < "$work/tree/$file")
    local out status
    out=$("$work/tree/scripts/check-layers.sh" "$work/tree" 2>/dev/null)
    status=$?
    local want="$file:$line includes $included (rule $rule)"
    if [ "$status" -eq 0 ] || [ "$out" != "$want" ]; then
        echo "FAIL $name: exit $status, printed:"
        echo "$out"
        echo "expected: $want"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

if out=$("$repo/scripts/check-layers.sh" "$repo" 2>&1); then
    echo "ok   the tree keeps its layers"
else
    echo "FAIL the tree breaks its layers:"
    echo "$out"
    failures=$((failures + 1))
fi

expect_breach "engine includes game" engine/scene/node.cpp game/core/services/user_system.h 1
expect_breach "game includes host" game/roosters/rooster_system.cpp host/desktop/desktop_host.h 1
expect_breach "core includes a subsystem" game/core/services/user_system.cpp \
    game/roosters/rooster_system.h 2
expect_breach "a model includes a screen" game/roosters/rooster_system.cpp \
    game/roosters/gym/training_scene.h 3
expect_breach "a model includes another subsystem's screen" game/shop/chest_system.cpp \
    game/world/map/map_scene.h 3
expect_breach "a screen includes another subsystem's screen" \
    game/shop/shops/shop_scene.cpp game/roosters/arsenal/arsenal_scene.h 4
expect_breach "a subsystem includes the composition root" game/shop/purchase_manager.cpp \
    game/app/background_node.h 5

# A shared widget is no breach.
fresh_copy
printf '#include "game/world/map/top_bar.h"\n' >> "$work/tree/game/roosters/gym/training_scene.cpp"
if out=$("$work/tree/scripts/check-layers.sh" "$work/tree" 2>&1); then
    echo "ok   a shared widget may be included"
else
    echo "FAIL a shared widget is refused:"
    echo "$out"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
