#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
VELTO_BENCH=1 scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELTO_BUILD_BENCH=ON -DVELTO_BUILD_TESTS=OFF
cmake --build build-bench
for b in build-bench/bench/bench_*; do
  if [[ -f "$b" && -x "$b" ]]; then
    "$b"
  fi
done
