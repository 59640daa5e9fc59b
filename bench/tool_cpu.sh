#!/usr/bin/env bash
# The whole tool's CPU share: the built demo tool runs under Xvfb with the engine
# and browser stand-ins (the browser docked), first with the engine at 25 frames
# a second, then at 1, then paused; for each the tool's own CPU time over a
# stretch of seconds is read from /proc and printed as a share of one core.
#
#   bench/tool_cpu.sh [demo folder] [seconds per measurement]
set -euo pipefail
cd "$(dirname "$0")/.."
demo=$(realpath "${1:-build/demo}")
seconds=${2:-20}
command -v xvfb-run >/dev/null || { echo "xvfb-run is needed" >&2; exit 1; }
hz=$(getconf CLK_TCK)

cpu_ticks() { # utime + stime of a process
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}

measure() { # label pid
    local before after
    before=$(cpu_ticks "$2")
    sleep "$seconds"
    after=$(cpu_ticks "$2")
    awk -v l="$1" -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
        'BEGIN { printf "%-28s %5.2f %% of one core\n", l, 100 * t / hz / s }'
}

run() { # frames per second
    local fps=$1 work pid
    work=$(mktemp -d)
    cp -r "$demo"/. "$work"/
    rm -f "$work"/Data/browser_pid.json
    mkfifo "$work/in"
    (
        cd "$work"
        VELTO_TEST_CONTROL=1 VELTO_ENGINE_FPS=$fps \
            xvfb-run -a -s "-screen 0 1280x800x24" ./velto-tool <"$work/in" >"$work/out" 2>&1
    ) &
    exec 3>"$work/in"
    # The tool's own pid (under xvfb-run's shell): the copy running in this
    # folder, not another one on the machine, nor its keeper (a child of it).
    pid=
    for _ in $(seq 50); do
        for p in $(pgrep -f "^./velto-tool$" || true); do
            [[ "$(readlink "/proc/$p/cwd" 2>/dev/null)" == "$work" ]] || continue
            parent=$(awk '{ print $4 }' "/proc/$p/stat" 2>/dev/null)
            [[ "$(cat "/proc/$parent/comm" 2>/dev/null)" == velto-tool ]] || pid=$p
        done
        [[ -n "$pid" ]] && grep -q ready "$work/out" 2>/dev/null && break
        sleep 0.2
    done
    [[ -n "$pid" ]] || { echo "the tool did not start" >&2; exit 1; }
    sleep 2
    echo "click btn_play" >&3
    sleep 8 # engine, browser and docking settle
    echo "state" >&3
    sleep 0.5
    grep -q "docked=1" "$work/out" || echo "(the browser window is not docked)"
    measure "playing at $fps frames/s" "$pid"
    if [[ "$fps" == 1 ]]; then
        echo "click btn_play" >&3
        sleep 3
        measure "paused" "$pid"
    fi
    echo "close" >&3
    sleep 1
    echo "answer yes" >&3
    exec 3>&-
    sleep 2
    pkill -f "$work" 2>/dev/null || true
    kill "$pid" 2>/dev/null || true
    wait || true
    rm -rf "$work"
}

run 25
run 1
