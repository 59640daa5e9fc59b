#!/usr/bin/env bash
# A long run of the demo as a user leaves it alone: the engine plays at 100 frames
# a second and is killed every few minutes, restarting is on. Prints the tool's
# memory, open files, threads, child processes, the browsers and zombies, and the
# sizes of the files under Data/Logs, at the start and the end, with their slope
# per hour (fitted over the samples after the first ten minutes).
#
#   bench/soak.sh [minutes] [demo folder]     (defaults: 60, build/demo)
#   SOAK_KILL_MINUTES=3   minutes between two kills of the engine
#   SOAK_SAMPLE_SECONDS=30
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-60}
demo=$(realpath "${2:-build/demo}")
kill_every=$(( ${SOAK_KILL_MINUTES:-3} * 60 ))
sample_every=${SOAK_SAMPLE_SECONDS:-30}
[[ -x "$demo/velto-tool" ]] || { echo "no tool in $demo (build the demo first)" >&2; exit 2; }

# A copy of its own: a rebuild meanwhile changes nothing here.
work=$(mktemp -d /tmp/velto-soak.XXXXXX)
trap 'kill "$tool" 2>/dev/null || true; sleep 1; rm -rf "$work"' EXIT
cp -a "$demo/." "$work/"
rm -rf "$work/Data/Logs" "$work/Data/started_programs.dat" "$work/Data/browser_pid.json"
cat >> "$work/Data/Rorodivar.ini" <<'EOF'
[Unattended]
RestartWhenStopped=1
RestartDelaySeconds=5
RestartLimit=100
RestartWindowMinutes=1
StalledSeconds=30
EOF

export QT_QPA_PLATFORM=offscreen VELTO_ENGINE_FPS=100
export VELTO_SERVICE_ADDRESS=http://127.0.0.1:9 VELTO_CLIENT_HOST=http://127.0.0.1:9
"$work/velto-tool" --play >/dev/null 2>&1 &
tool=$!
samples="$work/samples.txt"
files="$work/files.txt"

sample() {
  local t=$1 rss fds threads children zombies browsers logs
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$tool/status")
  threads=$(awk '/^Threads/ {print $2}' "/proc/$tool/status")
  fds=$(ls "/proc/$tool/fd" | wc -l)
  children=$(ps -o pid= --ppid "$tool" | wc -l)
  zombies=$(ps -o stat= --ppid "$tool" | grep -c '^Z' || true)
  browsers=$(pgrep -fc "^$work/ZarnikBrowser" || true)
  logs=$(find "$work/Data/Logs" -type f -printf '%s\n' 2>/dev/null | awk '{s += $1} END {print s + 0}')
  echo "$t $rss $fds $threads $children $zombies $browsers $logs" >> "$samples"
  # Each file of the logs, for the one that grows.
  find "$work/Data/Logs" -type f -printf "$t %s %f\n" 2>/dev/null >> "$files"
}

start=$SECONDS
last_kill=$SECONDS
sleep 20
while (( SECONDS - start < minutes * 60 )); do
  kill -0 "$tool" 2>/dev/null || { echo "the tool ended early" >&2; exit 1; }
  sample $(( SECONDS - start ))
  if (( SECONDS - last_kill >= kill_every )); then
    pkill -KILL -f "^$work/Data/Do5DedizoVera" || true
    last_kill=$SECONDS
  fi
  sleep "$sample_every"
done
sample $(( SECONDS - start ))
restarts=$( (grep -ch 'Restarting the bot' "$work"/Data/Logs/tool-log*.log 2>/dev/null || true) | awk '{s += $1} END {print s + 0}')

echo "Soak of $minutes minutes, engine killed every $(( kill_every / 60 )) minutes; $restarts restarts"
awk -v from=600 '
  BEGIN { split("seconds rss_kB fds threads children zombies browsers logs_bytes", name, " ") }
  NR == 1 { for (i = 2; i <= 8; i++) first[i] = $i }
  { for (i = 2; i <= 8; i++) last[i] = $i
    if ($1 >= from) { n++; sx += $1; for (i = 2; i <= 8; i++) { sy[i] += $i; sxy[i] += $1 * $i }; sxx += $1 * $1 } }
  END {
    printf "%-12s %12s %12s %14s\n", "", "start", "end", "slope per hour"
    for (i = 2; i <= 8; i++) {
      slope = (n > 1 && n * sxx - sx * sx != 0) ? (n * sxy[i] - sx * sy[i]) / (n * sxx - sx * sx) * 3600 : 0
      printf "%-12s %12d %12d %14.1f\n", name[i], first[i], last[i], slope
    }
  }' "$samples"
echo "Each file under Data/Logs (bytes):"
awk -v from=600 '
  { t = $1; size = $2; name = $0; sub(/^[^ ]+ [^ ]+ /, "", name)
    if (!(name in first)) { first[name] = size; order[++count] = name }
    last[name] = size
    if (t >= from) { n[name]++; sx[name] += t; sy[name] += size; sxy[name] += t * size; sxx[name] += t * t } }
  END {
    printf "  %-28s %12s %12s %14s\n", "", "start", "end", "slope per hour"
    for (i = 1; i <= count; i++) {
      f = order[i]; d = n[f] * sxx[f] - sx[f] * sx[f]
      slope = (n[f] > 1 && d != 0) ? (n[f] * sxy[f] - sx[f] * sy[f]) / d * 3600 : 0
      printf "  %-28s %12d %12d %14.1f\n", f, first[f], last[f], slope
    }
  }' "$files"
