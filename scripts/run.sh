#!/usr/bin/env bash
# Builds the tool with its demo companions (nothing else), lays out the demo folder
# and starts it, with the stand-in of the maker's web service beside it (stopped
# with the tool).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target demo
build/demo/velto-service >/dev/null &
service=$!
trap 'kill "$service" 2>/dev/null || true' EXIT
"$PWD/build/demo/velto-tool" "$@"
