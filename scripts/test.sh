#!/usr/bin/env bash
# Installs what is missing, builds Vestrel with its tests and runs all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

# The configurations are the presets of CMakePresets.json (README, "Developing").
cmake --preset dev
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

# Formatting and static checks: any clang-format difference or clang-tidy finding fails.
bash scripts/check-style.sh build

# A short bounded run of every fuzz target (clang, build-fuzz); longer runs: README,
# "Reliability".
bash tests/fuzz/run.sh --seconds "${VESTREL_FUZZ_SECONDS:-40}" --jobs "$jobs"

# Last, the whole test suite again under AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer. Any report ends the test program with an error, so the test
# fails: halt_on_error in the test preset, -fno-sanitize-recover=all in the build.
# (ASAN_OPTIONS and UBSAN_OPTIONS: the asan test preset.)
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"
