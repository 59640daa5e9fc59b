#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build
# The tests mostly wait on processes, sockets and windows: two a core.
ctest --output-on-failure --timeout 600 -j "$(( $(nproc) * 2 ))"
