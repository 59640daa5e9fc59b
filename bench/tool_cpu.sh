#!/usr/bin/env bash
# The whole tool's CPU share on a shared machine: the built demo tool runs on a
# display of its own with the engine and browser stand-ins (the browser docked)
# and the web service stand-in beside it, pinned to one core. Three cases:
# playing at 25 frames a second, at 1, and paused. Each case is measured three
# times, the cases interleaved, and the median is printed: CPU time in
# nanoseconds from schedstat over all the tool's threads, as a share of one
# core, and the tool's wake-ups a second (its context switches).
#
#   bench/tool_cpu.sh [demo folder] [seconds per measurement] [core]
#
# Only the processes this script started are ended, by their ids.
set -euo pipefail
cd "$(dirname "$0")/.."
demo=$(realpath "${1:-build/demo}")
seconds=${2:-20}
core=${3:-$(($(nproc) - 1))}
command -v Xvfb >/dev/null || { echo "Xvfb is needed" >&2; exit 1; }
command -v taskset >/dev/null || { echo "taskset is needed" >&2; exit 1; }

started=()
cleanup() {
    for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap cleanup EXIT

# A display of our own: the first free number from 140 on.
display=140
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
started+=($!)
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done

# The web service stand-in on a port of its own.
service_out=$(mktemp)
"$demo/velto-service" --port 0 --client-port 0 >"$service_out" 2>/dev/null &
started+=($!)
for _ in $(seq 50); do grep -q listening "$service_out" && break; sleep 0.1; done
port=$(awk '/listening/ { print $2; exit }' "$service_out")
rm -f "$service_out"
[[ -n "$port" ]] || { echo "the web service stand-in did not start" >&2; exit 1; }

cpu_ns() { # time on a CPU of every thread of a process
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'
}
switches() { # context switches of every thread: each one a wake-up
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}

# One measurement: case (25, 1 or paused); prints "percent wakeups-a-second".
measure() {
    local case=$1 fps=$1 work pid
    [[ "$case" == paused ]] && fps=1
    work=$(mktemp -d)
    cp -r "$demo"/. "$work"/
    rm -f "$work"/Data/browser_pid.json
    mkfifo "$work/in"
    (
        cd "$work"
        exec env DISPLAY=":$display" VELTO_TEST_CONTROL=1 VELTO_ENGINE_FPS="$fps" \
            VELTO_SERVICE_ADDRESS="http://127.0.0.1:$port" VELTO_CLIENT_HOST="http://127.0.0.1:9" \
            taskset -c "$core" ./velto-tool <"$work/in" >"$work/out" 2>&1
    ) &
    pid=$!
    exec 3>"$work/in"
    for _ in $(seq 100); do grep -q ready "$work/out" 2>/dev/null && break; sleep 0.1; done
    sleep 2
    echo "click btn_play" >&3
    sleep 8 # engine, browser and docking settle
    if [[ "$case" == paused ]]; then
        echo "click btn_play" >&3
        sleep 3
    fi
    echo "state" >&3
    sleep 0.5
    local state engine browser
    state=$(grep "^state " "$work/out" | tail -1)
    engine=$(sed -n 's/.* enginePid=\([0-9]*\).*/\1/p' <<<"$state")
    browser=$(sed -n 's/.* browserPid=\([0-9]*\).*/\1/p' <<<"$state")
    [[ "$case" == paused || "$state" == *docked=1* ]] || echo "(the browser window is not docked)" >&2
    local t0 w0 t1 w1
    t0=$(cpu_ns "$pid"); w0=$(switches "$pid")
    sleep "$seconds"
    t1=$(cpu_ns "$pid"); w1=$(switches "$pid")
    awk -v t=$((t1 - t0)) -v w=$((w1 - w0)) -v s="$seconds" \
        'BEGIN { printf "%.3f %.1f\n", 100 * t / 1e9 / s, w / s }'
    echo "close" >&3
    sleep 1
    echo "answer yes" >&3
    exec 3>&-
    for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    for p in "$pid" "$engine" "$browser"; do
        [[ -n "$p" && "$p" != 0 ]] && kill "$p" 2>/dev/null || true
    done
    wait "$pid" 2>/dev/null || true
    rm -rf "$work"
}

declare -A results
for round in 1 2 3; do
    for case in 25 1 paused; do
        results[$case]+="$(measure "$case")"$'\n'
    done
done
for case in 25 1 paused; do
    label="playing at $case frames/s"
    [[ "$case" == paused ]] && label="paused"
    cpu=$(printf '%s' "${results[$case]}" | awk '{ print $1 }' | sort -n | sed -n 2p)
    wake=$(printf '%s' "${results[$case]}" | awk '{ print $2 }' | sort -n | sed -n 2p)
    runs=$(printf '%s' "${results[$case]}" | awk '{ printf " %.2f", $1 }')
    printf '%-26s %6.2f %% of one core (runs:%s), %5.1f wake-ups/s\n' "$label" "$cpu" "$runs" "$wake"
done
