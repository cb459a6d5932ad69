#!/usr/bin/env bash
# The HTML page in a real headless browser (Debian's chromium): rendered
# without console errors, the drawn blocks and labels agreeing with the
# totals, colours and days off drawn apart, nothing scrolling sideways at
# 400 px (html_page_check.js, put into a copy of the page), and screenshots
# kept in OUT for a person to look at. Pages: a week (rows per day, each
# stretch), the same week with other working days, and from a diary of 26
# years (make_long_log.py) a month (rows per day in blocks), some months
# (rows per week) and all of it (rows per month, and under 2 MB).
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

zone='CET-1CEST,M3.5.0,M10.5.0/3'
page=$out/report.html
"$report" "$log" --format html -o "$page" --tz "$zone" --now '2026-10-25 12:00:00' \
  --range this-week 2>"$out/report.err" || { echo "FAIL: vek-report: $(cat "$out/report.err")"; exit 1; }

flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
       --disable-sync --enable-logging=stderr --v=0)
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
run_browser() {  # NAME BOUND ARGS...: a fresh profile per run, given BOUND seconds
  local name=$1 bound=$2 profile
  shift 2
  profile=$(mktemp -d)
  timeout "$bound" "$browser" "${flags[@]}" --user-data-dir="$profile" "$@" 2>"$out/$name.console"
  local rc=$?
  rm -rf "$profile"
  return $rc
}

failed=0
fail() { echo "FAIL: $*"; failed=1; }

# check_page NAME PAGE BOUND WORKDAYS: the page as shipped, screenshots wide
# and narrow (NAME-page.png, NAME-page-narrow.png) and its console clean (a
# blocked script or a bad attribute would show there); then a copy with the
# check script (and a policy that lets only it run), wide and at 400 px.
# WORKDAYS: the working days the page should name, as "Mon-Fri" and as the
# days' names. BOUND: how long a browser may take for one run.
check_page() {
  local name=$1 page=$2 bound=$3 workdays=$4 names=$5 width
  echo "== $name: $(stat -c %s "$page") bytes"
  run_browser "$name-shot" "$bound" --window-size=1100,1500 --screenshot="$out/$name-page.png" "file://$page" >/dev/null ||
    fail "$name: no screenshot within $bound s"
  run_browser "$name-narrow" "$bound" --window-size=400,1200 --screenshot="$out/$name-page-narrow.png" "file://$page" >/dev/null ||
    fail "$name: no narrow screenshot within $bound s"
  for f in "$out/$name-page.png" "$out/$name-page-narrow.png"; do
    [ -s "$f" ] && echo "screenshot: $f" || fail "screenshot $f is empty"
  done
  if grep -E 'CONSOLE|Uncaught|Refused to|Content Security Policy' "$out/$name-shot.console" "$out/$name-narrow.console"; then
    fail "$name: the page reported errors in the browser's console"
  fi
  local check=$out/$name-check.html
  awk -v js="$here/html_page_check.js" -v days="$workdays" -v names="$names" '
    /<\/body>/ { print "<script>window.expectedWorkdays = \"" days "\"; window.workdayNames = \"" names "\".split(\" \");"
                 while ((getline line < js) > 0) print line; print "</script>" }
    { print }' "$page" | sed "s/default-src 'none'; style-src 'unsafe-inline'/default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'/" >"$check"
  for width in 1100 400; do
    run_browser "$name-check-$width" "$bound" --window-size=$width,1500 --dump-dom "file://$check" >"$out/$name-check-$width.dom" ||
      fail "$name: the browser did not load the page within $bound s"
    echo "-- $name, $width px wide"
    sed -n '/<pre id="check-result">/,/<\/pre>/p' "$out/$name-check-$width.dom" | sed 's/<[^>]*>//g; s/&amp;/\&/g; s/&lt;/</g; s/&gt;/>/g' |
      grep -v '^ok ' || true
    local result
    result=$(grep -Eo '[0-9]+ passed, [0-9]+ failed' "$out/$name-check-$width.dom" | tail -1)
    [[ $result =~ ^([0-9]+)\ passed,\ 0\ failed$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] ||
      fail "$name, $width px: page check: ${result:-no result}"
    if grep -E 'Uncaught|Refused to' "$out/$name-check-$width.console"; then fail "$name: script errors in the check run"; fi
  done
}

check_page report "$page" 60 Mon-Fri "Mon Tue Wed Thu Fri"

# The same week where the settings beside the log name other working days;
# a WorkDays the report cannot read leaves Monday to Friday, and says so.
mkdir -p "$out/workdays"
cp "$log" "$out/workdays/VEK.LOG"
printf '[VEK]\r\nMinutes=60\r\nWorkDays=So-Do\r\n' >"$out/workdays/VEK.INI"
"$report" "$out/workdays/VEK.LOG" -f html -o "$out/workdays.html" --tz "$zone" --now '2026-10-25 12:00:00' 2>/dev/null ||
  fail "vek-report with WorkDays"
check_page workdays "$out/workdays.html" 60 Mon-Thu,Sun "Sun Mon Tue Wed Thu"
printf '[VEK]\r\nWorkDays=Werktags\r\n' >"$out/workdays/VEK.INI"
"$report" "$out/workdays/VEK.LOG" -f html --tz "$zone" --now '2026-10-25 12:00:00' 2>/dev/null |
  grep -q "Working days Mon-Fri (WorkDays &#39;Werktags&#39; cannot be read)" ||
  fail "an unreadable WorkDays is not named, or not Monday to Friday"

# The same week filtered, with a target and days from 04:00: the time not
# matching has its blocks, rows and columns, the targets their table, and the
# chart's days agree with the per-day rows.
views=$out/report-views.html
"$report" "$log" --format html -o "$views" --tz "$zone" --now '2026-10-25 12:00:00' \
  --range this-week --match 'script|quot|program' --regex --target-day 2:00 --day-starts 04:00 2>"$out/views.err" ||
  fail "vek-report with the views: $(cat "$out/views.err")"
check_page views "$views" 60 Mon-Fri "Mon Tue Wed Thu Fri"
grep -q 'data-kind="not matching"' "$views" && grep -q 'id="targets"' "$views" ||
  fail "the page with the views lacks the not matching time or the targets"

# A diary of 26 years, the answer changing at almost every record: each page
# small, and rendered within a few seconds (a bound to wait, not a speed
# goal: bench/report/html.sh gives the time).
long=$out/long
mkdir -p "$long"
python3 "$here/make_long_log.py" "$long/diary.log" >/dev/null || { echo "FAIL: no long log"; exit 1; }
for case in "month --from 2025-10-01 --to 2025-10-31" "months --from 2025-08-01 --to 2025-11-17" "years -r all"; do
  read -r name args <<<"$case"
  # shellcheck disable=SC2086 # the case's options, split on purpose
  "$report" "$long/diary.log" -f html -o "$long/$name.html" --tz "$zone" --now '2026-01-01 00:00:00' $args \
    2>"$long/$name.err" || fail "vek-report $args: $(head -3 "$long/$name.err")"
  size=$(stat -c %s "$long/$name.html")
  [ "$size" -lt 2000000 ] || fail "$name: the page is $size bytes, not under 2 MB"
  check_page "long-$name" "$long/$name.html" 10 Mon-Fri "Mon Tue Wed Thu Fri"
done
grep -q 'data-resolution="day".*' "$long/month.html" && grep -q 'in blocks of' "$long/month.html" ||
  fail "a month of many stretches is not drawn by day in blocks"
grep -q 'data-resolution="week"' "$long/months.html" || fail "some months are not drawn by week"
grep -q 'data-resolution="month"' "$long/years.html" || fail "26 years are not drawn by month"
rm -f "$long/diary.log"

# The same week as a table of days by answers (--table): its rows and
# columns add up to the days' and the answers' totals.
table_page=$out/report-table.html
"$report" "$log" --format html -o "$table_page" --tz "$zone" --now '2026-10-25 12:00:00' \
  --range this-week --per day --table --top 3 2>"$out/report-table.err" || fail "vek-report --table: $(cat "$out/report-table.err")"
check_page table "$table_page" 60 Mon-Fri "Mon Tue Wed Thu Fri"
grep -q '^ok   table: has rows' "$out/table-check-1100.dom" || fail "the table page has no table"

[ $failed -eq 0 ] && echo "PASS: the pages render, and their charts, bars and labels agree with the totals"
exit $failed
