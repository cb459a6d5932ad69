#!/usr/bin/env bash
# Long fuzzing runs, by hand: every fuzzer of the sanitize preset (or those
# named) side by side for SECONDS each (default 600), each as JOBS
# processes over one shared corpus (default 1). New inputs go to
# build/fuzz-long/<name>, crashes beside them; the seed corpus is only read.
#   scripts/fuzz-long.sh [--seconds N] [--jobs J] [fuzz_name...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=600 jobs=1
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) break ;;
  esac
done

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$(nproc)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for corpus in fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
fi

work=$root/build/fuzz-long
for name in "${names[@]}"; do
  exe=$(find build/sanitize -name "$name" -type f -perm -u+x | head -n 1)
  [ -n "$exe" ] || { echo "$name: not built" >&2; exit 2; }
  exe=$root/$exe
  # libFuzzer writes one log per job (fuzz-N.log) into the folder it runs in.
  rm -rf "$work/$name.logs"
  mkdir -p "$work/$name" "$work/$name.logs"
  (cd "$work/$name.logs" &&
    "$exe" -jobs="$jobs" -workers="$jobs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$name/" "$work/$name" "$root/fuzz/corpus/$name" \
      >"$work/$name.log" 2>&1) &
done
status=0
wait || status=1
for name in "${names[@]}"; do
  runs=$(cat "$work/$name.log" "$work/$name.logs"/fuzz-*.log 2>/dev/null |
    grep -o 'number_of_executed_units: [0-9]*' | awk '{ s += $2 } END { print s + 0 }')
  found=$(find "$work/$name" -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' | wc -l)
  echo "$name: $runs runs, $found findings (logs: $work/$name.log, $work/$name.logs/)"
  [ "$found" -eq 0 ] || status=1
done
exit $status
