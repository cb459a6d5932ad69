#!/usr/bin/env bash
# vek-report on a diary of many years: builds a log of about 2.5 million
# records (100 MB, 200 distinct answers, a minute apart on working days
# since 2012) and times the summary over all of it beside `wc -l` and `cat`
# of the same file, best of five runs from a warm page cache, with the peak
# memory of each (GNU time). Goals: the summary within 3x `wc -l`, under
# 10 MB. Not part of the tests.
#
#   bench/report/run.sh [VEK-REPORT]     (default: build/native/tools/vek-report)
#   VEK_BENCH_DIR=folder for the log (default /tmp/vek-report-bench)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
report=${1:-$here/../../build/native/tools/vek-report}
[ -x "$report" ] || { echo "no vek-report at $report (cmake --preset native && cmake --build --preset native)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 2; }
work=${VEK_BENCH_DIR:-/tmp/vek-report-bench}
mkdir -p "$work"
log=$work/bench.log
if [ ! -s "$log" ]; then
  echo "writing $log ..."
  python3 "$here/make_log.py" "$log"
fi
cat "$log" >/dev/null  # into the page cache
zone='CET-1CEST,M3.5.0,M10.5.0/3'
# The diary runs into 2031: "now" after its end, so every record counts.
now=(--now "2032-01-01 00:00:00")

# Best elapsed milliseconds of five runs, and the peak memory in KB.
measure() {  # NAME COMMAND...
  local name=$1 best=999999999 t0 t1 ms rss
  shift
  for _ in 1 2 3 4 5; do
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    ms=$(((t1 - t0) / 1000000))
    ((ms < best)) && best=$ms
  done
  rss=$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)
  printf '%-28s %8d ms %8d KB\n' "$name" "$best" "$rss"
  eval "ms_${name//[^a-z]/_}=$best"
}

printf '%s: %s bytes, %s lines\n\n' "$log" "$(stat -c %s "$log")" "$(wc -l <"$log")"
printf '%-28s %11s %11s\n' "" "time" "peak memory"
measure "wc -l" wc -l "$log"
measure "cat" cat "$log"
measure "summary" "$report" "$log" "${now[@]}" -r all --tz "$zone"
measure "summary by category" "$report" "$log" "${now[@]}" -r all --tz "$zone" --by category
measure "per month, csv" "$report" "$log" "${now[@]}" -r all --tz "$zone" --per month -f csv
measure "per day, json" "$report" "$log" "${now[@]}" -r all --tz "$zone" --per day -f json
measure "summary, zone database" "$report" "$log" "${now[@]}" -r all --tz Europe/Berlin
# Four years of the diary after this now: half a million problem lines.
measure "summary, now in 2027" "$report" "$log" --now "2027-01-01 00:00:00" -r all --tz "$zone"
echo
awk -v s="$ms_summary" -v w="$ms_wc__l" 'BEGIN { printf "summary / wc -l: %.1fx (goal: 3x or less)\n", s / (w > 0 ? w : 1) }'
