#!/usr/bin/env bash
# How long a new user waits, from a fresh clone of this repository (packages
# installed): until scripts/run.sh shows the main window; until scripts/test.sh
# has passed after it (in the same clone, so the demo is not built twice); and
# until scripts/test.sh has passed in a second fresh clone, alone.
#   bench/fresh_clone.sh [--cold | --no-ccache]
# --cold gives the compiler cache an empty folder, as on a machine that never
# built the tool; --no-ccache keeps the compiler cache out altogether.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'pkill -f "$work/clone/build/demo/velto-tool" 2>/dev/null || true; rm -rf "$work"' EXIT
case "${1:-}" in
    --cold) export CCACHE_DIR="$work/ccache" ;;
    --no-ccache) export CCACHE_DISABLE=1 ;;
esac
git clone -q "$repo" "$work/clone"
cd "$work/clone"
scripts/deps.sh

start=$(date +%s)
mkfifo "$work/in"
(QT_QPA_PLATFORM=offscreen VELTO_TEST_CONTROL=1 scripts/run.sh <"$work/in" >"$work/run.out" 2>&1 || true) &
runner=$!
exec 3>"$work/in"
until grep -q "^ready" "$work/run.out" 2>/dev/null; do
    if ! kill -0 "$runner" 2>/dev/null; then echo "run.sh ended early:"; cat "$work/run.out"; exit 1; fi
    sleep 0.2
done
run=$(( $(date +%s) - start ))
# The tool ends on SIGTERM as on a confirmed close.
pkill -TERM -f "$work/clone/build/demo/velto-tool" || true
exec 3>&-
wait

start=$(date +%s)
scripts/test.sh >"$work/test.out" 2>&1 || { grep -v QDEBUG "$work/test.out" | grep -B3 -A12 "FAIL!"; tail -30 "$work/test.out"; echo "test.sh failed"; exit 1; }
tests=$(( $(date +%s) - start ))
git clone -q "$repo" "$work/alone"
cd "$work/alone"
start=$(date +%s)
scripts/test.sh >"$work/alone.out" 2>&1 || { grep -v QDEBUG "$work/alone.out" | grep -B3 -A12 "FAIL!"; tail -30 "$work/alone.out"; echo "test.sh alone failed"; exit 1; }
alone=$(( $(date +%s) - start ))
printf 'run.sh to the main window:   %d s\ntest.sh passed after it in:  %d s\ntest.sh alone passed in:     %d s\n' \
    "$run" "$tests" "$alone"
