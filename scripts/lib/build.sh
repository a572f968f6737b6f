# Sourced by the scripts that build (bash, set -euo pipefail).
#
#   build_jobs PRESET  the number of compile jobs that fit the machine now: one per core, but no
#                      more than the available memory holds (about 1.5 GB a job with the
#                      sanitizers of the ci and dev presets, 1 GB in release); JOBS=N sets it.
#   test_jobs          the number of tests run at once: one per core, but no more than one per
#                      GB available (a sanitizer test with its servers and game takes up to
#                      about 1 GB); TEST_JOBS=N sets it.
#   build_preset PRESET [TARGET...]
#                      configures and builds the preset (every target, or the ones given) with
#                      that many jobs; when the build fails, says so and exits 1.
#   preset_from_environment
#                      sets $preset from PRESET (default ci); exits 2 when it is not dev,
#                      release or ci.
#   build_for_demo ROOT
#                      sets $build (GALDORA_BUILD_DIR, or ROOT/build/$preset) and, unless
#                      GALDORA_DEMO_SKIP_BUILD=1, installs what is missing and builds the desktop
#                      host and the dev server there.

build_jobs() {
    local preset=$1
    if [[ -n "${JOBS:-}" ]]; then
        echo "$JOBS"
        return
    fi
    local per_job_mb=1536
    [[ "$preset" != release ]] || per_job_mb=1024
    local cores available_kb jobs
    cores=$(nproc)
    available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
    jobs=$((available_kb / 1024 / per_job_mb))
    ((jobs <= cores)) || jobs=$cores
    ((jobs >= 1)) || jobs=1
    echo "$jobs"
}

test_jobs() {
    if [[ -n "${TEST_JOBS:-}" ]]; then
        echo "$TEST_JOBS"
        return
    fi
    local cores jobs
    cores=$(nproc)
    jobs=$(($(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo) / 1048576))
    ((jobs <= cores)) || jobs=$cores
    ((jobs >= 1)) || jobs=1
    echo "$jobs"
}

build_preset() {
    local preset=$1
    shift
    local jobs
    jobs=$(build_jobs "$preset")
    local targets=()
    (($# == 0)) || targets=(--target "$@")
    local available
    available=$(awk '/^MemAvailable:/ { printf "%.1f", $2 / 1048576 }' /proc/meminfo)
    echo "building $preset with $jobs jobs ($(nproc) cores, $available GB available)"
    if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"; then
        echo "the build of $preset failed (its reason is above; when a compiler was killed for" \
            "lack of memory, JOBS=N sets fewer jobs than the $jobs used)" >&2
        exit 1
    fi
}

preset_from_environment() {
    preset=${PRESET:-ci}
    case "$preset" in
        dev | release | ci) ;;
        *)
            echo "PRESET must be dev, release or ci (not $preset)" >&2
            exit 2
            ;;
    esac
}

build_for_demo() {
    local root=$1
    build=${GALDORA_BUILD_DIR:-$root/build/$preset}
    if [[ "${GALDORA_DEMO_SKIP_BUILD:-0}" != 1 ]]; then
        "$root/scripts/install-deps.sh"
        build_preset "$preset" galdora-desktop galdora-dev-server
    fi
}
