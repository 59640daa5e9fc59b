#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each reader for the given seconds
# (600 by default).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
VELTO_FUZZ=1 scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DVELTO_BUILD_FUZZ=ON -DVELTO_BUILD_TESTS=OFF
cmake --build build-fuzz --target fuzz_framereader fuzz_minimap fuzz_readers fuzz_profile fuzz_stats fuzz_seeds
cd build-fuzz/fuzz
mkdir -p corpus
LSAN_OPTIONS=suppressions=lsan.supp ./fuzz_seeds corpus corpus_fuzz_profile corpus_fuzz_stats
# The shipped files of each kind start their readers off.
mkdir -p corpus_reader_ini corpus_reader_translations corpus_reader_craft_quest_hangar_rows
cp ../../resources/demo/Data/deployment.ini corpus_reader_ini/
cp ../../resources/lang/*.xml corpus_reader_translations/
cp ../../resources/quests/quests_data.ini corpus_reader_craft_quest_hangar_rows/
# Every target runs even when one finds something; the findings are listed at the end.
failed=()
run() { # target corpus [options]
  local target=$1 corpus=$2
  shift 2
  mkdir -p "$corpus"
  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=lsan.supp \
    "./$target" "$@" -max_total_time="$seconds" -timeout=10 "$corpus" || failed+=("$target $corpus")
}
for target in fuzz_framereader fuzz_minimap; do
  run "$target" corpus -dict=frame.dict
done
# The other readers have a corpus of their own each; the small readers share one
# program, run once per reader.
readers=(ini lists npc_event_task_rows gate_booster_lock_rows craft_quest_hangar_rows pid_file
         translations zones)
for i in "${!readers[@]}"; do
  VELTO_FUZZ_READER=$i run fuzz_readers "corpus_reader_${readers[$i]}"
done
for target in fuzz_profile fuzz_stats; do
  run "$target" "corpus_$target"
done
if ((${#failed[@]})); then
  echo "findings (crash-*, leak-*, timeout-* files in build-fuzz/fuzz): ${failed[*]}" >&2
  exit 1
fi
echo "every target ran clean"
