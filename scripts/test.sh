#!/usr/bin/env bash
# Installs what is missing, builds Vestrel with its tests and runs all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTREL_BUILD_BENCH=ON
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

# Formatting and static checks: any clang-format difference or clang-tidy finding fails.
bash scripts/check-style.sh build

# A short bounded run of every fuzz target (clang, build-fuzz); longer runs: README,
# "Reliability".
bash tests/fuzz/run.sh --seconds "${VESTREL_FUZZ_SECONDS:-40}" --jobs "$jobs"

# Last, the whole test suite again under AddressSanitizer (with LeakSanitizer) and
# UndefinedBehaviorSanitizer. Any report ends the test program with an error, so the test
# fails: halt_on_error here, -fno-sanitize-recover=all in the build.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTREL_SANITIZE=ON
cmake --build build-asan -j "$jobs"
(cd build-asan &&
  ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --output-on-failure -j "$jobs")
