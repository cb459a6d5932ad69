#!/usr/bin/env bash
# The HTML page of a diary of 26 years whose answer changes at almost every
# record (tests/tools/make_long_log.py: 2.5 million records, about 400
# answers): the page's size, vek-report's time to write it beside the
# summary and `wc -l` (best of five, warm page cache), and the time headless
# Chromium takes to load and lay it out (--dump-dom, best of three, a fresh
# profile each; Chromium's own start included, so an empty page is timed
# too). Goal: the page under 2 MB. Not part of the tests.
#
#   bench/report/html.sh [VEK-REPORT]     (default: build/native/tools/vek-report)
#   VEK_BENCH_DIR=folder for the log (default /tmp/vek-report-bench)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
report=${1:-$here/../../build/native/tools/vek-report}
[ -x "$report" ] || { echo "no vek-report at $report (cmake --preset native && cmake --build --preset native)" >&2; exit 2; }
browser=""
for b in chromium-headless-shell chromium; do
  command -v "$b" >/dev/null && { browser=$(command -v "$b"); break; }
done
[ -n "$browser" ] || { echo "needs chromium-headless-shell (scripts/install-deps.sh)" >&2; exit 2; }
work=${VEK_BENCH_DIR:-/tmp/vek-report-bench}
mkdir -p "$work"
log=$work/long.log
[ -s "$log" ] || { echo "writing $log ..."; python3 "$here/../../tests/tools/make_long_log.py" "$log"; }
cat "$log" >/dev/null  # into the page cache
args=(--tz 'CET-1CEST,M3.5.0,M10.5.0/3' --now '2026-01-01 00:00:00' -r all)

best() {  # RUNS COMMAND...: the best elapsed milliseconds
  local runs=$1 best=999999999 t0 t1 ms
  shift
  for ((i = 0; i < runs; i++)); do
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    ms=$(((t1 - t0) / 1000000))
    ((ms < best)) && best=$ms
  done
  echo "$best"
}
flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update --disable-sync)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
load() {  # PAGE
  local profile
  profile=$(mktemp -d)
  "$browser" "${flags[@]}" --user-data-dir="$profile" --window-size=1100,1500 --dump-dom "file://$1" >/dev/null 2>&1
  rm -rf "$profile"
}

page=$work/long.html
"$report" "$log" "${args[@]}" -f html -o "$page"
printf '<!DOCTYPE html><title>empty</title>\n' >"$work/empty.html"
printf '%s: %s bytes, %s lines\n' "$log" "$(stat -c %s "$log")" "$(wc -l <"$log")"
printf 'page of -r all: %s bytes (goal: under 2000000)\n\n' "$(stat -c %s "$page")"
printf '%-34s %8s ms\n' "wc -l" "$(best 5 wc -l "$log")"
printf '%-34s %8s ms\n' "summary" "$(best 5 "$report" "$log" "${args[@]}")"
printf '%-34s %8s ms\n' "HTML page" "$(best 5 "$report" "$log" "${args[@]}" -f html -o "$work/again.html")"
printf '%-34s %8s ms\n' "browser: empty page" "$(best 3 load "$work/empty.html")"
printf '%-34s %8s ms\n' "browser: the page of -r all" "$(best 3 load "$page")"
