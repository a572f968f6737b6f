#!/usr/bin/env bash
# The screen gallery: installs what is missing, builds the gallery program, builds every screen
# and popup of the gallery in "en" and "fa", and writes a PNG of each with an index.html that
# shows them in a grid with their names. It fails when a screen fails one of the gallery's
# checks; the pictures and the index are written either way.
#
#   scripts/gallery.sh [OUTPUT_DIR]        (default: gallery-output, relative to the caller)
#
# PRESET picks the build (default ci). GALDORA_GALLERY_SKIP_BUILD=1 uses the program already
# built in build/$PRESET (or GALDORA_BUILD_DIR) and installs nothing.
set -euo pipefail
output=$(realpath -m "${1:-gallery-output}")
cd "$(dirname "$0")/.."
root=$(pwd)
preset=${PRESET:-ci}
build=${GALDORA_BUILD_DIR:-$root/build/$preset}

if [[ "${GALDORA_GALLERY_SKIP_BUILD:-0}" != 1 ]]; then
    scripts/install-deps.sh
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$(nproc)" --target gallery_tests
fi

mkdir -p "$output"
rm -f "$output"/*.png "$output"/index.html
status=0
GALDORA_GALLERY_DIR="$output" "$build/tests/gallery_tests" --gtest_filter='Screens/*' \
    --gtest_brief=1 || status=$?

html_text() {
    sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' <<<"$1"
}
count=0
{
    cat <<'HEAD'
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Galdora screen gallery</title>
<style>
body { background: #202024; color: #e8e8e8; font-family: sans-serif; margin: 16px; }
main { display: grid; grid-template-columns: repeat(auto-fill, minmax(360px, 1fr)); gap: 16px; }
figure { margin: 0; }
img { width: 100%; border: 1px solid #444; }
figcaption { font-size: 13px; padding-top: 4px; }
</style>
</head>
<body>
<h1>Galdora screen gallery</h1>
<main>
HEAD
    for file in "$output"/*.png; do
        [[ -e "$file" ]] || continue
        name=$(html_text "$(basename "$file")")
        echo "<figure><a href=\"$name\"><img src=\"$name\" alt=\"$name\"></a>"
        echo "<figcaption>${name%.png}</figcaption></figure>"
        count=$((count + 1))
    done
    echo "</main>"
    echo "</body>"
    echo "</html>"
} >"$output/index.html"
echo "gallery: $count snapshots and index.html in $output"
exit "$status"
