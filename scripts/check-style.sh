#!/usr/bin/env bash
# Checks the sources against the repository's .clang-format and .clang-tidy; any finding
# fails. Needs a configured build folder with compile_commands.json (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=$(nproc)

mapfile -t sources < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h')
echo "clang-format: ${#sources[@]} files"
clang-format --dry-run -Werror "${sources[@]}"

# clang-tidy over the product code (headers under src/ through HeaderFilterRegex). The
# findings are errors (WarningsAsErrors), so run-clang-tidy fails on any of them.
echo "clang-tidy: src/"
run-clang-tidy -p "$build" -quiet -j "$jobs" "$PWD/src/" >"$build/clang-tidy.log" 2>&1 || {
  grep -E "(warning|error):" "$build/clang-tidy.log" | sort -u
  echo "clang-tidy found the problems above (whole output: $build/clang-tidy.log)"
  exit 1
}
echo "clang-tidy: no findings"
