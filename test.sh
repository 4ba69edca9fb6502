#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds everything and runs every test:
# the normal build, the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, and each libFuzzer target for a while.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/setup-debian.sh
JOBS=$(nproc)
FUZZ_SECONDS=${FUZZ_SECONDS:-60}

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFV_SANITIZE=ON -DFV_BENCH=OFF >/dev/null
cmake --build build-asan -j "$JOBS"
# Leaks inside the media libraries (not ours) are suppressed.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$PWD/tests/support/lsan-media.supp \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS"

echo "== fuzzing, ${FUZZ_SECONDS} s per target"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFV_FUZZ=ON >/dev/null
cmake --build build-fuzz -j "$JOBS"
bash tools/run-fuzzers.sh build-fuzz "$FUZZ_SECONDS"
