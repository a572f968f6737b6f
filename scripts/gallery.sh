#!/usr/bin/env bash
# The screen gallery: installs what is missing, builds the gallery program, builds every screen
# and popup of the gallery in "en" and "fa", writes a PNG of each, runs each case again alone
# to see that it gives the same picture, and writes an index.html: the screens grouped by
# subsystem, "en" and "fa" side by side, failed checks marked on the pictures with their
# reasons, and a search box. It fails when a screen fails one of the gallery's checks; the
# pictures and the index are written either way.
#
#   scripts/gallery.sh [OUTPUT_DIR]        (default: gallery-output, relative to the caller)
#
# PRESET picks the build (default ci). GALDORA_GALLERY_SKIP_BUILD=1 uses the program already
# built in build/$PRESET (or GALDORA_BUILD_DIR) and installs nothing. GALDORA_GALLERY_ALONE=0
# leaves out the runs alone; GALDORA_GALLERY_JOBS sets how many of them run at once (3).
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
rm -rf "$output"/*.png "$output"/*.marks "$output"/index.html "$output/alone"
status=0
GALDORA_GALLERY_DIR="$output" "$build/tests/gallery_tests" --gtest_filter='Screens/*' \
    --gtest_brief=1 || status=$?

# Each case again in a process of its own: a picture that differs from the one of the full
# run shows a case that leaks state into the next ones (or takes some from those before it).
if [[ "${GALDORA_GALLERY_ALONE:-1}" == 1 ]]; then
    mkdir -p "$output/alone"
    "$build/tests/gallery_tests" --gtest_filter='Screens/*' --gtest_list_tests |
        awk '/^  / { print $1 }' |
        xargs -P "${GALDORA_GALLERY_JOBS:-3}" -I{} env GALDORA_GALLERY_DIR="$output/alone" \
            "$build/tests/gallery_tests" --gtest_filter="Screens/*.{}" --gtest_brief=1 \
            >"$output/alone/run.log" 2>&1 || true
    for file in "$output"/*.png; do
        [[ -e "$file" ]] || continue
        alone="$output/alone/$(basename "$file")"
        if ! cmp -s "$file" "$alone"; then
            echo "gallery: $(basename "$file") differs when its case runs alone" >&2
            printf -- '-\tthe picture differs when the case runs alone (%s)\n' \
                "alone/$(basename "$file")" >>"$file.marks"
            status=1
        fi
    done
fi

html_text() {
    sed -e 's/&/\&amp;/g' -e 's/</\&lt;/g' -e 's/>/\&gt;/g' -e 's/"/\&quot;/g' <<<"$1"
}

# One picture with its failed checks: boxes over the picture, reasons under it.
figure() {
    local file=$1 name boxes="" reasons=""
    name=$(html_text "$(basename "$file")")
    if [[ -e "$file.marks" ]]; then
        while IFS=$'\t' read -r where reason; do
            reason=$(html_text "$reason")
            reasons+="<li>$reason</li>"
            [[ "$where" == "-" ]] && continue
            read -r left top width height <<<"$where"
            kind=mark
            [[ "$reason" == known* ]] && kind="mark known"
            boxes+=$(awk -v l="$left" -v t="$top" -v w="$width" -v h="$height" -v r="$reason" \
                -v k="$kind" 'BEGIN { printf "<span class=\"%s\" title=\"%s\" style=\"left:%.2f%%;top:%.2f%%;width:%.2f%%;height:%.2f%%\"></span>", k, r, l*100, t*100, w*100, h*100 }')
        done <"$file.marks"
    fi
    local failed=""
    [[ -n "$reasons" ]] && failed=" class=\"failed\""
    echo "<figure$failed><div class=\"picture\"><a href=\"$name\"><img src=\"$name\" alt=\"$name\"></a>$boxes</div>"
    echo "<figcaption>${name%.png}</figcaption>"
    [[ -n "$reasons" ]] && echo "<ul>$reasons</ul>"
    echo "</figure>"
}

count=0
failed=0
{
    cat <<'HEAD'
<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Galdora screen gallery</title>
<style>
body { background: #202024; color: #e8e8e8; font-family: sans-serif; margin: 16px; }
section > h2 { border-bottom: 1px solid #444; }
.screen { display: grid; grid-template-columns: 1fr 1fr; gap: 12px; margin-bottom: 20px; }
.screen > h3 { grid-column: 1 / 3; margin: 4px 0; font-size: 15px; }
figure { margin: 0; }
.picture { position: relative; }
img { width: 100%; display: block; border: 1px solid #444; }
figure.failed img { border-color: #e04040; }
.mark { position: absolute; border: 2px solid #ff3030; box-sizing: border-box; }
.mark.known { border-color: #ffa030; }
figcaption { font-size: 13px; padding-top: 4px; }
ul { color: #ff8080; font-size: 12px; margin: 4px 0; padding-left: 18px; }
#search { font-size: 15px; padding: 4px; width: 320px; }
</style>
</head>
<body>
<h1>Galdora screen gallery</h1>
<p><input id="search" type="search" placeholder="Search screens (failed: only those failing)">
<span id="summary"></span></p>
HEAD
    subsystem=""
    screen=""
    for file in "$output"/*.png; do
        [[ -e "$file" ]] || continue
        base=$(basename "$file" .png)
        language=${base##*-}
        rest=${base%-*}
        this_subsystem=${rest%%-*}
        this_screen=${rest#*-}
        if [[ "$this_subsystem/$this_screen" != "$subsystem/$screen" ]]; then
            [[ -n "$screen" ]] && echo "</div>"
            if [[ "$this_subsystem" != "$subsystem" ]]; then
                [[ -n "$subsystem" ]] && echo "</section>"
                echo "<section><h2>$(html_text "$this_subsystem")</h2>"
            fi
            subsystem=$this_subsystem
            screen=$this_screen
            echo "<div class=\"screen\" data-name=\"$(html_text "$subsystem/$screen")\">"
            echo "<h3>$(html_text "$screen")</h3>"
        fi
        figure "$file"
        [[ -e "$file.marks" ]] && failed=$((failed + 1))
        count=$((count + 1))
        : "$language"
    done
    [[ -n "$screen" ]] && echo "</div>"
    [[ -n "$subsystem" ]] && echo "</section>"
    cat <<TAIL
<script>
const search = document.getElementById('search');
document.getElementById('summary').textContent = '$count pictures, $failed failing';
search.addEventListener('input', () => {
  const words = search.value.toLowerCase().split(/\s+/).filter(Boolean);
  for (const screen of document.querySelectorAll('.screen')) {
    const failing = screen.querySelector('figure.failed') !== null;
    const name = screen.dataset.name.toLowerCase();
    const shown = words.every(w => w === 'failed' ? failing : name.includes(w));
    screen.style.display = shown ? '' : 'none';
  }
  for (const section of document.querySelectorAll('section')) {
    const any = [...section.querySelectorAll('.screen')].some(s => s.style.display !== 'none');
    section.style.display = any ? '' : 'none';
  }
});
</script>
</body>
</html>
TAIL
} >"$output/index.html"
echo "gallery: $count snapshots ($failed with failed checks) and index.html in $output"
exit "$status"
