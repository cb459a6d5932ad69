#!/usr/bin/env bash
# The HTML page in a real headless browser (Debian's chromium): rendered
# without console errors, the drawn blocks and labels agreeing with the
# totals (html_page_check.js, put into a copy of the page), and screenshots
# kept in OUT for a person to look at.
#   html_page_test.sh VEK-REPORT OUT
set -uo pipefail
report=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

browser=""
for b in chromium-headless-shell chromium; do
  command -v "$b" >/dev/null && { browser=$(command -v "$b"); break; }
done
[ -n "$browser" ] || { echo "FAIL: no chromium (scripts/install-deps.sh installs chromium-headless-shell)"; exit 1; }

# A week in Berlin's zone with the autumn change (a 25-hour Sunday), quit
# markers, a long unanswered stretch, a pause and away time on a day without
# answers, and answers that try to be markup.
log=$out/VEK.LOG
{
  a() { printf '%s\t%s\r\n' "$1" "$2"; }
  q() { printf '%s\t-quit-\r\n\r\n' "$1"; }
  m() { printf '%s\t%s\r\n\r\n' "$1" "$2"; }
  a "Mon Oct 19 08:55:10 2026" "Mail"
  a "Mon Oct 19 09:40:00 2026" "Programming"
  a "Mon Oct 19 10:41:30 2026" "Programming"
  a "Mon Oct 19 11:45:00 2026" "Meeting: planning"
  a "Mon Oct 19 12:30:00 2026" "Lunch"
  a "Mon Oct 19 13:20:00 2026" '<script>window.pwned=1</script>'
  a "Mon Oct 19 14:00:00 2026" '"Quotes" & '"'apostrophes'"
  a "Mon Oct 19 17:30:00 2026" "Programming"
  q "Mon Oct 19 18:10:00 2026"
  a "Tue Oct 20 09:02:00 2026" "mail"
  a "Tue Oct 20 09:30:00 2026" "Review"
  a "Tue Oct 20 10:30:00 2026" "Programming"
  a "Tue Oct 20 11:35:00 2026" "Programming"
  q "Tue Oct 20 12:00:00 2026"
  m "Wed Oct 21 08:00:00 2026" -paused-
  m "Wed Oct 21 12:00:00 2026" -away-
  a "Thu Oct 22 13:00:00 2026" "Meeting: review"
  a "Thu Oct 22 14:00:00 2026" "Writing the report"
  a "Thu Oct 22 23:30:00 2026" "Reading"
  q "Fri Oct 23 00:40:00 2026"
  a "Sun Oct 25 01:30:00 2026" "Night shift"
  a "Sun Oct 25 02:30:00 2026" "Night shift"
  a "Sun Oct 25 02:15:00 2026" "Night shift"
  a "Sun Oct 25 03:00:00 2026" "Night shift"
  q "Sun Oct 25 04:00:00 2026"
} >"$log"

page=$out/report.html
"$report" "$log" --format html -o "$page" --tz 'CET-1CEST,M3.5.0,M10.5.0/3' --now '2026-10-25 12:00:00' \
  --range this-week 2>"$out/report.err" || { echo "FAIL: vek-report: $(cat "$out/report.err")"; exit 1; }

flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
       --disable-sync --enable-logging=stderr --v=0)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
run_browser() {  # NAME ARGS...: a fresh profile per run
  local name=$1 profile
  shift
  profile=$(mktemp -d)
  timeout 60 "$browser" "${flags[@]}" --user-data-dir="$profile" "$@" 2>"$out/$name.console"
  local rc=$?
  rm -rf "$profile"
  return $rc
}

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# The page as shipped: screenshots wide and narrow, and its console clean
# (a blocked script or a bad attribute would show here).
run_browser shot --window-size=1100,1500 --screenshot="$out/report-page.png" "file://$page" >/dev/null ||
  fail "no screenshot"
run_browser narrow --window-size=420,1200 --screenshot="$out/report-page-narrow.png" "file://$page" >/dev/null ||
  fail "no narrow screenshot"
for f in "$out/report-page.png" "$out/report-page-narrow.png"; do
  [ -s "$f" ] && echo "screenshot: $f" || fail "screenshot $f is empty"
done
if grep -E 'CONSOLE|Uncaught|Refused to|Content Security Policy' "$out/shot.console" "$out/narrow.console"; then
  fail "the page reported errors in the browser's console"
fi

# A copy with the check script (and a policy that lets only it run).
check=$out/report-check.html
awk -v js="$here/html_page_check.js" '
  /<\/body>/ { print "<script>"; while ((getline line < js) > 0) print line; print "</script>" }
  { print }' "$page" | sed "s/default-src 'none'; style-src 'unsafe-inline'/default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'/" >"$check"
run_browser check --window-size=1100,1500 --dump-dom "file://$check" >"$out/check.dom" || fail "the browser did not load the page"
sed -n '/<pre id="check-result">/,/<\/pre>/p' "$out/check.dom" | sed 's/<[^>]*>//g; s/&amp;/\&/g; s/&lt;/</g; s/&gt;/>/g'
result=$(grep -Eo '[0-9]+ passed, [0-9]+ failed' "$out/check.dom" | tail -1)
[[ $result =~ ^([0-9]+)\ passed,\ 0\ failed$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] || fail "page check: ${result:-no result}"
if grep -E 'Uncaught|Refused to' "$out/check.console"; then fail "script errors in the check run"; fi

# The same week as a table of days by answers (--table), through the same
# check: its rows and columns add up to the days' and the answers' totals.
table_page=$out/report-table.html
"$report" "$log" --format html -o "$table_page" --tz 'CET-1CEST,M3.5.0,M10.5.0/3' --now '2026-10-25 12:00:00' \
  --range this-week --per day --table --top 3 2>"$out/report-table.err" || fail "vek-report --table: $(cat "$out/report-table.err")"
awk -v js="$here/html_page_check.js" '
  /<\/body>/ { print "<script>"; while ((getline line < js) > 0) print line; print "</script>" }
  { print }' "$table_page" | sed "s/default-src 'none'; style-src 'unsafe-inline'/default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'/" >"$out/report-table-check.html"
run_browser table-check --window-size=1100,1500 --dump-dom "file://$out/report-table-check.html" >"$out/table-check.dom" ||
  fail "the browser did not load the table page"
grep -c '^ok   table:' "$out/table-check.dom" | sed 's/^/table checks passed: /'
result=$(grep -Eo '[0-9]+ passed, [0-9]+ failed' "$out/table-check.dom" | tail -1)
[[ $result =~ ^([0-9]+)\ passed,\ 0\ failed$ ]] || { grep '^FAIL' "$out/table-check.dom"; fail "table page check: ${result:-no result}"; }
grep -q '^ok   table: has rows' "$out/table-check.dom" || fail "the table page has no table"
run_browser table-narrow --window-size=420,1200 --screenshot="$out/report-table-narrow.png" "file://$table_page" >/dev/null ||
  fail "no narrow screenshot of the table page"

[ $failed -eq 0 ] && echo "PASS: the page renders, and its chart, bars and labels agree with the totals"
exit $failed
