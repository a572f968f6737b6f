#!/usr/bin/env bash
# The unit-name check finds, in fixture targets, each kind of file-local name that two sources
# of a target share (also across today's batches) and leaves alone what cannot clash: one case
# per row. (scripts/check.sh runs the check on the tree itself.)
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
check="$repo/scripts/check-unit-names.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A build folder whose target t has two unity batches, a.cpp in the first and b.cpp in the
# second; target other has c.cpp.
make_build() {
    rm -rf "$work/build" && mkdir -p "$work/build/CMakeFiles/t.dir/Unity" \
        "$work/build/CMakeFiles/other.dir/Unity"
    printf '#include "%s"\n' "$work/a.cpp" > "$work/build/CMakeFiles/t.dir/Unity/unity_0_cxx.cxx"
    printf '#include "%s"\n' "$work/b.cpp" > "$work/build/CMakeFiles/t.dir/Unity/unity_1_cxx.cxx"
    printf '#include "%s"\n' "$work/c.cpp" > "$work/build/CMakeFiles/other.dir/Unity/unity_0_cxx.cxx"
    local entries="" unit
    for unit in t.dir/Unity/unity_0_cxx.cxx t.dir/Unity/unity_1_cxx.cxx \
        other.dir/Unity/unity_0_cxx.cxx; do
        entries+="${entries:+,}{\"directory\":\"$work/build\",\"command\":\"c++ -c\",\"file\":\"$work/build/CMakeFiles/$unit\"}"
    done
    echo "[$entries]" > "$work/build/compile_commands.json"
}

# expect NAME STATUS WANTED A B [C]: sources a.cpp, b.cpp (target t) and c.cpp (target other);
# the check must exit with STATUS and, when WANTED is not empty, print a line containing it.
expect() {
    local name=$1 status=$2 wanted=$3
    printf '%b\n' "$4" > "$work/a.cpp"
    printf '%b\n' "$5" > "$work/b.cpp"
    printf '%b\n' "${6:-}" > "$work/c.cpp"
    make_build
    local out got
    out=$(python3 "$check" "$work/build" 2>&1)
    got=$?
    if [ "$got" -ne "$status" ] || { [ -n "$wanted" ] && ! grep -qF -- "$wanted" <<<"$out"; }; then
        echo "FAIL $name: exit $got (expected $status), printed:"
        echo "$out"
        [ -n "$wanted" ] && echo "expected a line with: $wanted"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

A='namespace {\nconstexpr float kTitleSize = 18;\n}'
expect "a constant in two batches of one target" 1 \
    "t: \"kTitleSize\" in $work/a.cpp:2, $work/b.cpp:2" "$A" "$A"
expect "one function with other parameters (a quiet overload)" 1 '"label"' \
    'namespace Galdora {\nnamespace {\nint label(int size) { return size; }\n}\n}' \
    'namespace {\nstd::string label(const char* text);\n}'
expect "a type and a template" 1 '"Recorder"' \
    'namespace {\nstruct Recorder {\n    int calls = 0;\n};\n}' \
    'namespace {\ntemplate <class T>\nclass Recorder {};\n}'
expect "an alias of two meanings" 1 '"Type"' \
    'namespace {\nusing Type = engine::HttpRequest::Type;\n}' \
    'namespace {\nusing Type = Galdora::VerificationType;\n}'
expect "the same alias twice" 0 "" \
    'namespace {\nusing Json = rapidjson::Value;\n}' 'namespace {\nusing Json = rapidjson::Value;\n}'
expect "one name in two targets" 0 "" "$A" 'namespace {\n}' "$A"
expect "names out of the unnamed namespace's top level" 0 "" \
    'namespace {\n// constexpr float kTitleSize = 1;\nconst char* kText = "kTitleSize = 2;";\nvoid draw() {\n    constexpr float kTitleSize = 3;\n}\nstruct Panel {\n    float kTitleSize = 4;\n};\n}\nnamespace named {\nconstexpr float kTitleSize = 5;\n}' \
    "$A"
expect "a raw string and a macro's use" 0 "" \
    'namespace {\nconst char* kReply = R"({"kTitleSize":1};)";\nTEST(Panel, Draws) {}\n}' \
    'namespace {\nconstexpr float kTitleSize = 18;\nTEST(Panel, Draws) {}\n}'
expect "GoogleTest printers overload on purpose" 0 "" \
    'namespace {\nvoid PrintTo(const Row& row, std::ostream* out);\n}' \
    'namespace {\nvoid PrintTo(const Case& c, std::ostream* out);\n}'

exit $((failures > 0))
