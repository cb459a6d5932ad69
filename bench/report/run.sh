#!/usr/bin/env bash
# vek-report on diaries of many years, of two shapes, each of about 2.5
# million records:
#   steady: make_log.py, 100 MB, 200 distinct answers, a minute apart on
#           working days since 2012, the answer changing every twenty records;
#   busy:   make_busy_log.py, 130 MB over 26 years, every day, the answer
#           changing at almost every record, 400 answers in Windows-1252 and
#           UTF-8, most with a category, empty ones, a quit marker each night.
# For each: `wc -l` and `cat` of the file, the summary and the other views,
# best elapsed time of five runs from a warm page cache, the peak memory of
# each (GNU time), and each time against `wc -l`. Goals: the summary within
# 3x `wc -l` and under 10 MB on both. Not part of the tests.
#
#   bench/report/run.sh [VEK-REPORT]     (default: build/native/tools/vek-report)
#   VEK_BENCH_DIR=folder for the logs (default /tmp/vek-report-bench)
#   VEK_BENCH_LOGS="steady busy" (the default: both)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
report=${1:-$here/../../build/native/tools/vek-report}
[ -x "$report" ] || { echo "no vek-report at $report (cmake --preset native && cmake --build --preset native)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 2; }
work=${VEK_BENCH_DIR:-/tmp/vek-report-bench}
mkdir -p "$work"
zone='CET-1CEST,M3.5.0,M10.5.0/3'
# Both diaries end before 2032: every record counts.
now=(--now "2032-01-01 00:00:00")
echo "$(nproc) cores, $(uptime | sed 's/.*load/load/')"

# Best elapsed milliseconds of five runs, the peak memory in KB, and the
# time against `wc -l`.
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
  [ "$name" = "wc -l" ] && wc_ms=$best
  awk -v n="$name" -v b="$best" -v r="$rss" -v w="$wc_ms" \
    'BEGIN { printf "%-30s %6d ms %6.1fx %7d KB\n", n, b, b / (w > 0 ? w : 1), r }'
  [ "$name" = "summary" ] && summary_ms=$best
  return 0
}

for shape in ${VEK_BENCH_LOGS:-steady busy}; do
  log=$work/$shape.log
  maker=$here/make_log.py
  [ "$shape" = busy ] && maker=$here/make_busy_log.py
  if [ ! -s "$log" ]; then
    echo "writing $log ..."
    python3 "$maker" "$log"
  fi
  cat "$log" >/dev/null  # into the page cache
  wc_ms=0
  printf '\n%s: %s bytes, %s lines\n' "$log" "$(stat -c %s "$log")" "$(wc -l <"$log")"
  printf '%-30s %9s %7s %10s\n' "" "time" "/ wc -l" "peak mem"
  all=("$report" "$log" "${now[@]}" -r all --tz "$zone")
  measure "wc -l" wc -l "$log"
  measure "cat" cat "$log"
  measure "summary" "${all[@]}"
  measure "summary by category" "${all[@]}" --by category
  measure "per day" "${all[@]}" --per day
  measure "per week by category" "${all[@]}" --per week --by category
  measure "per month, csv" "${all[@]}" --per month -f csv
  measure "summary, csv" "${all[@]}" -f csv
  measure "summary, json" "${all[@]}" -f json
  measure "per day, json" "${all[@]}" --per day -f json
  measure "timeline" "${all[@]}" --timeline
  measure "html" "${all[@]}" -f html
  measure "match, text" "${all[@]}" --match e
  measure "match, regex" "${all[@]}" --match '^(mail|code|review)' --regex
  measure "per week, table" "${all[@]}" --per week --table
  measure "per day, table for a bill" "${all[@]}" --per day --table --round 15 --hours decimal
  measure "per day, target" "${all[@]}" --per day --target-day 8:00
  measure "per day from 04:00" "${all[@]}" --per day --day-starts 04:00
  # The same diary as two machines' logs, cut after a marker's empty line
  # half way through: the merge reads both.
  if [ ! -s "$work/$shape-2.log" ]; then
    awk -v half=$(($(wc -l <"$log") / 2)) -v a="$work/$shape-1.log" -v b="$work/$shape-2.log" \
      'BEGIN { out = a } NR > half && previous == "\r" { out = b } { print > out; previous = $0 }' "$log"
  fi
  measure "two logs" "$report" "$work/$shape-1.log" "$work/$shape-2.log" "${now[@]}" -r all --tz "$zone"
  measure "two logs, by log" "$report" "$work/$shape-1.log" "$work/$shape-2.log" "${now[@]}" -r all --tz "$zone" --by log
  measure "summary, zone database" "$report" "$log" "${now[@]}" -r all --tz Europe/Berlin
  # Years of the diary after this now: hundreds of thousands of problem lines.
  measure "summary, now in 2024" "$report" "$log" --now "2024-01-01 00:00:00" -r all --tz "$zone"
  awk -v s="$summary_ms" -v w="$wc_ms" -v n="$shape" \
    'BEGIN { printf "%s: summary / wc -l: %.1fx (goal: 3x or less)\n", n, s / (w > 0 ? w : 1) }'
done
