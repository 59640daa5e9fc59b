#!/usr/bin/env bash
# Builds the tool with its demo companions, lays out the demo folder and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
exec build/demo/velto-tool "$@"
