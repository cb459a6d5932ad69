#!/usr/bin/env bash
# Long fuzzing runs, by hand: every fuzzer of the sanitize preset (or those
# named) side by side for SECONDS each (default 600). New inputs go to
# build/fuzz-long/<name>, crashes beside them; the seed corpus is only read.
#   scripts/fuzz-long.sh [--seconds N] [fuzz_name...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=600
if [ "${1:-}" = --seconds ]; then seconds=$2; shift 2; fi

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$(nproc)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for corpus in fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
fi

work=build/fuzz-long
for name in "${names[@]}"; do
  exe=$(find build/sanitize -name "$name" -type f -perm -u+x | head -n 1)
  [ -n "$exe" ] || { echo "$name: not built" >&2; exit 2; }
  mkdir -p "$work/$name"
  "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/$name/" "$work/$name" "fuzz/corpus/$name" >"$work/$name.log" 2>&1 &
done
status=0
wait || status=1
for name in "${names[@]}"; do
  runs=$(grep -o 'number_of_executed_units: [0-9]*' "$work/$name.log" | grep -o '[0-9]*$' || echo '?')
  found=$(find "$work/$name" -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' | wc -l)
  echo "$name: $runs runs, $found findings (log: $work/$name.log)"
  [ "$found" -eq 0 ] || status=1
done
exit $status
