#!/usr/bin/env bash
# Long fuzzing runs, by hand: every fuzzer of the sanitize preset (or those
# named) side by side, each as JOBS processes over one shared corpus
# (default 1), for SECONDS each (default 600) or until RUNS inputs in all
# (then with no time limit unless --seconds is also given). New inputs go to
# build/fuzz-long/<name>, crashes to build/fuzz-long/<name>.found; the seed
# corpus is only read.
# At the end each fuzzer reads its whole corpus once more, to tell the
# coverage it reached (cov: edges, ft: features, as libFuzzer counts them).
#   scripts/fuzz-long.sh [--seconds N] [--runs N] [--jobs J] [fuzz_name...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds= runs= jobs=1
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ -z "$seconds" ]; then
  if [ -n "$runs" ]; then seconds=0; else seconds=600; fi
fi
limits=(-max_total_time="$seconds")
# -runs counts per process; each job stops at its share.
[ -z "$runs" ] || limits+=(-runs=$(((runs + jobs - 1) / jobs)))

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for corpus in fuzz/corpus/*/; do names+=("$(basename "$corpus")"); done
fi

work=$root/build/fuzz-long
declare -A exes
for name in "${names[@]}"; do
  exe=$(find build/sanitize -name "$name" -type f -perm -u+x | head -n 1)
  [ -n "$exe" ] || { echo "$name: not built" >&2; exit 2; }
  exe=$root/$exe
  exes[$name]=$exe
  # libFuzzer writes one log per job (fuzz-N.log) into the folder it runs in.
  rm -rf "$work/$name.logs"
  mkdir -p "$work/$name" "$work/$name.logs" "$work/$name.found"
  (cd "$work/$name.logs" &&
    "$exe" -jobs="$jobs" -workers="$jobs" "${limits[@]}" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/$name.found/" "$work/$name" "$root/fuzz/corpus/$name" \
      >"$work/$name.log" 2>&1) &
done
status=0
wait || status=1
for name in "${names[@]}"; do
  # The main log repeats each job's log when the job ends: count the jobs'.
  total=$(cat "$work/$name.logs"/fuzz-*.log 2>/dev/null |
    grep -o 'number_of_executed_units: [0-9]*' | awk '{ s += $2 } END { print s + 0 }')
  found=$(find "$work/$name.found" -type f | wc -l)
  files=$(find "$work/$name" -type f | wc -l)
  reached=$("${exes[$name]}" -runs=0 -rss_limit_mb=2048 "$work/$name" "$root/fuzz/corpus/$name" 2>&1 |
    grep -o 'INITED cov: [0-9]* ft: [0-9]*' | sed 's/INITED //') || reached="cov: ? (the corpus did not read through)"
  echo "$name: $total runs, $reached, corpus of $files files, $found findings" \
       "(logs: $work/$name.log, $work/$name.logs/; findings: $work/$name.found/)"
  [ "$found" -eq 0 ] || status=1
  # A job stopped from outside ends early without a finding: say so.
  if [ -n "$runs" ] && [ "$total" -lt "$runs" ]; then
    echo "$name: stopped short of $runs runs (see the job logs)" >&2
    status=1
  fi
done
exit $status
