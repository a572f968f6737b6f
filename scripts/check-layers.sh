#!/usr/bin/env bash
# Checks the include rules of scripts/layers.txt over engine/, game/ and host/: prints each
# breach as "file:line includes file (rule n)" and fails on any.
#
#   scripts/check-layers.sh [ROOT]
#
# ROOT (default: this repository) is the tree to check; the table is ROOT/scripts/layers.txt.
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
table=scripts/layers.txt
[ -f "$table" ] || { echo "check-layers: no $table in $(pwd)" >&2; exit 2; }

includes=$(mktemp)
trap 'rm -f "$includes"' EXIT
# One line per quoted include: file, line, included path.
find engine game host -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
    xargs -0 grep -Hn '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
    sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1\t\2\t\3/' \
        > "$includes" || true

awk -F'\t' -v table="$table" '
function glob(p,   r) {
    r = p
    gsub(/[.+?()[\]{}^$|\\]/, "\\\\&", r)
    gsub(/\*/, ".*", r)
    return (r ~ /\/$/) ? "^" r : "^" r "$"
}
function stem(f) { sub(/\.(h|cpp)$/, "", f); return f }
function area(f,   a) { split(f, a, "/"); return a[1] == "game" ? a[2] : a[1] }
function isSubsystem(s) { return s != "core" && s != "app" && s != "" }
function matches(f, kind,   i) {
    for (i = 1; i <= count[kind]; i++) if (f ~ pattern[kind, i]) return 1
    return 0
}
function allowed(f, t,   i) {
    for (i = 1; i <= count["allow"]; i++) if (f ~ pattern["allow", i] && t ~ target[i]) return 1
    return 0
}
# A file makes nodes when it or its pair includes a node header; a screen, popup, panel or
# widget file (what rules 3 and 4 protect) is a header that includes one itself.
function makesNodes(f) { return (stem(f) in viewStem) || matches(f, "view") }
function isScreen(t) { return (t in viewHeader) || matches(t, "view") }
function breach(f, l, t, n) { printf "%s:%s includes %s (rule %d)\n", f, l, t, n; failed++ }
BEGIN {
    while ((getline line < table) > 0) {
        if (line ~ /^[[:space:]]*(#|$)/) continue
        split(line, w, /[[:space:]]+/)
        kind = w[1]
        if (kind !~ /^(node-include|view|wiring|shared|allow)$/) {
            print "check-layers: unknown entry in " table ": " line > "/dev/stderr"; exit 2
        }
        count[kind]++
        pattern[kind, count[kind]] = glob(w[2])
        if (kind == "allow") target[count[kind]] = glob(w[3])
    }
}
# First pass: which files make nodes.
pass == 1 {
    if ($1 ~ /^game\// && matches($3, "node-include")) { viewStem[stem($1)] = 1; viewHeader[$1] = 1 }
    next
}
# Second pass: the rules.
{
    f = $1; l = $2; t = $3; from = area(f); to = area(t)
    if (from == "engine" && (t ~ /^game\// || t ~ /^host\//)) breach(f, l, t, 1)
    if (f ~ /^game\// && (t ~ /^host\// || t ~ /^tools\//)) breach(f, l, t, 1)
    if (f !~ /^game\// || t !~ /^game\//) next
    if (to == "app" && from != "app") { breach(f, l, t, 5); next }
    if (from == "core" && to != "core") { breach(f, l, t, 2); next }
    if (!isSubsystem(from) || !isSubsystem(to) || stem(f) == stem(t)) next
    if (!isScreen(t)) next
    if (!makesNodes(f)) {
        if (!matches(f, "wiring") && !allowed(f, t)) breach(f, l, t, 3)
    } else if (from != to && !matches(t, "shared") && !allowed(f, t)) {
        breach(f, l, t, 4)
    }
}
END {
    if (failed) print "check-layers: " failed " include(s) break the rules of " table > "/dev/stderr"
    else if (pass == 2) print "check-layers: " NR / 2 " includes keep the layers of " table
    exit failed > 0
}
' pass=1 "$includes" pass=2 "$includes"
