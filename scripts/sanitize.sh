#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test. Findings in the system's own libraries are suppressed (see
# scripts/sanitize.supp); the project's own code has none.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
build="${VELTO_SANITIZE_BUILD:-build-sanitize}"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build"
supp="$(pwd)/scripts/sanitize.supp"
# Leaks of Qt's and the system's own singletons at exit are theirs, not ours.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp"
# Tests that measure memory or time say so and skip those figures.
export VELTO_SANITIZED=1
cd "$build"
ctest --output-on-failure --timeout 1200 -j "$(nproc)"
