#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each of them for a bounded
# time on its corpus: the hand-made seeds of tests/fuzz/seeds, a few committed tables copied
# from tables/, and whatever earlier runs added to build-fuzz/corpus.
#
#   bash tests/fuzz/run.sh [--seconds N] [--jobs J] [target ...]
#
# N is the time per target (default 30). A target that finds a failing input stops and
# leaves it in build-fuzz/artifacts; the script then fails after running the others.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=30
jobs=$(nproc)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_table_reader fuzz_unrestricted_header
  fuzz_unrestricted_table fuzz_air_reference fuzz_restricted_element fuzz_restricted_compound
  fuzz_leading_number fuzz_equal_interval fuzz_spectrum fuzz_formula)

build=build-fuzz
# Absolute paths throughout.
top=$PWD
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

seeds=$top/tests/fuzz/seeds
# A few committed tables per target (copied, since libFuzzer may add to its first folder).
tables_for() {
  case "$1" in
    fuzz_table_reader) echo "STP/Aluminum.stp RSC/Air.rsc RST/Gold.rst" ;;
    fuzz_unrestricted_*) echo "STP/Aluminum.stp STP/Lead.stp STC/Water, Liquid.stc" ;;
    fuzz_air_reference) echo "RSC/Air.rsc" ;;
    fuzz_restricted_element) echo "RST/Aluminum.rst RST/Lead.rst" ;;
    fuzz_restricted_compound) echo "RSC/Air.rsc RSC/Water, Liquid.rsc" ;;
  esac
}
seed_folder_for() {
  case "$1" in
    fuzz_leading_number) echo "$seeds/leading_number" ;;
    fuzz_equal_interval) echo "$seeds/equal_interval" ;;
    fuzz_spectrum) echo "$seeds/spectrum" ;;
    fuzz_formula) echo "$seeds/formula" ;;
    *) echo "$seeds/tables" ;;
  esac
}

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$build/artifacts"
failed=()
for t in "${targets[@]}"; do
  corpus="$top/$build/corpus/$t"
  mkdir -p "$corpus"
  IFS=' ' read -r -a files <<<"$(tables_for "$t" | sed 's/, /,_/g')"
  for f in "${files[@]}"; do
    f=${f//,_/, }
    cp "tables/$f" "$corpus/table-$(basename "$f" | tr ' ,' '__')"
  done
  echo "== $t: ${seconds}s"
  if ! "$build/tests/fuzz/$t" "$corpus" "$(seed_folder_for "$t")" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$top/$build/artifacts/$t-" -print_final_stats=1 2>"$build/$t.log"; then
    tail -n 60 "$build/$t.log"
    failed+=("$t")
  else
    grep -E "^(stat::number_of_executed_units|Done)" "$build/$t.log" || true
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzz targets that failed: ${failed[*]} (inputs in $build/artifacts)"
  exit 1
fi
