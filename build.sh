#!/usr/bin/env bash
# Set-up and build for a Debian 12 machine.
#   ./build.sh run    install what is missing, build, make the sample Resource folder, start the game
#   ./build.sh test   the same set-up, then every test: unit and window tests, fuzzers, benchmarks
set -euo pipefail
cd "$(dirname "$0")"

# The window tests run under a virtual X server with the basic X fonts, so that message boxes come up as
# on a desktop; xtrace logs what one of them sends to the X server.
PACKAGES=(g++ cmake ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev libgmock-dev
          libbenchmark-dev clang libclang-rt-14-dev xvfb xauth xdotool x11-utils xfonts-base imagemagick
          xtrace)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing the missing packages: ${missing[*]}"
        local sudo=""
        if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
        $sudo apt-get update
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

jobs=$(nproc)

run_game() {
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINNOCK_BENCH=OFF -DBRINNOCK_TESTS=OFF
    cmake --build build -j "$jobs"
    exec build/brinnock
}

run_tests() {
    # Unit and window tests, under AddressSanitizer and UndefinedBehaviorSanitizer.
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRINNOCK_SANITIZE=ON -DBRINNOCK_BENCH=OFF
    cmake --build build-test -j "$jobs"
    ctest --test-dir build-test -j "$jobs" --output-on-failure --timeout 300

    # Every file reader's fuzzer, a few seconds each.
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINNOCK_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    cmake --build build-fuzz -j "$jobs"
    # A finding (a crash, a sanitizer report, a leak, a timeout) fails the test command; the input that
    # caused it is kept in build-fuzz/findings and its path printed.
    local seconds="${BRINNOCK_FUZZ_SECONDS:-5}"
    local findings=build-fuzz/findings failed=()
    rm -rf "$findings"
    mkdir -p "$findings"
    for fuzzer in build-fuzz/tests/fuzz/fuzz_*; do
        [ -x "$fuzzer" ] || continue
        local name corpus log
        name=$(basename "$fuzzer")
        corpus="build-fuzz/corpus/$name"
        log="$findings/$name.log"
        mkdir -p "$corpus"
        local seeds=()
        if [ -d "tests/fuzz/corpus/$name" ]; then seeds=("tests/fuzz/corpus/$name"); fi
        echo "== $name (${seconds}s)"
        if "$fuzzer" -max_total_time="$seconds" -print_final_stats=0 -artifact_prefix="$findings/$name-" \
            "$corpus" "${seeds[@]}" >"$log" 2>&1; then
            tail -n 3 "$log"
        else
            tail -n 40 "$log"
            local input
            for input in "$findings/$name"-*; do
                [ -e "$input" ] && echo "FUZZ FINDING in $name: $input (run again: $fuzzer $input)"
            done
            failed+=("$name")
        fi
    done
    if [ ${#failed[@]} -gt 0 ]; then
        echo "fuzzers with findings: ${failed[*]}" >&2
        exit 1
    fi

    # Benchmarks, once, in an optimised build.
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINNOCK_TESTS=OFF -DBRINNOCK_SDL=OFF
    cmake --build build-bench -j "$jobs"
    if [ -x build-bench/bench/brinnock_bench ]; then
        build-bench/bench/brinnock_bench --benchmark_min_time="${BRINNOCK_BENCH_MIN_TIME:-0.05}"
    fi
}

install_missing
case "${1:-}" in
    run) run_game ;;
    test) run_tests ;;
    *) echo "usage: ./build.sh run | test" >&2; exit 2 ;;
esac
