# Sourced by the scripts that build (bash, set -euo pipefail).
#
#   build_jobs PRESET  the number of compile jobs that fit the machine now: one per core, but no
#                      more than the available memory holds (about 1.5 GB a job with the
#                      sanitizers of the ci and dev presets, 1 GB in release); JOBS=N sets it.
#   build_preset PRESET [TARGET...]
#                      configures and builds the preset (every target, or the ones given) with
#                      that many jobs; when the build fails, says so and exits 1.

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

build_preset() {
    local preset=$1
    shift
    local jobs
    jobs=$(build_jobs "$preset")
    local targets=()
    (($# == 0)) || targets=(--target "$@")
    echo "building $preset with $jobs jobs ($(nproc) cores, $(awk '/^MemAvailable:/ { printf "%.1f", $2 / 1048576 }' /proc/meminfo) GB available)"
    if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset" -j "$jobs" "${targets[@]}"; then
        echo "the build of $preset failed (the compiler's reason is above; with too little memory," \
            "JOBS=N sets fewer jobs)" >&2
        exit 1
    fi
}
