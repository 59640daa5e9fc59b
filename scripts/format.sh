#!/usr/bin/env bash
# The C++ sources in the form .clang-format gives them: "scripts/format.sh"
# checks and names the files that differ; "scripts/format.sh --fix" rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is needed" >&2; exit 1; }
mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'companions/*.cpp' 'companions/*.h' 'fuzz/*.cpp' 'packaging/*.cpp')
if [[ "${1:-}" == --fix ]]; then
    clang-format -i "${files[@]}"
    exit 0
fi
differ=()
for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if (( ${#differ[@]} )); then
    printf 'not formatted (scripts/format.sh --fix): %s\n' "${differ[@]}" >&2
    exit 1
fi
echo "all ${#files[@]} files formatted"
