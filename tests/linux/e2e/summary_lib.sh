# The summary window's checks, shared by the scenarios summary (X11 tray)
# and summary_sni (StatusNotifierItem host). Sourced by them; lib.sh first.
#
# The window's rows are read through AT-SPI and compared with what
# vek-report (installed beside vek) gives for the same log, settings and
# range: the same names, each time as "H:MM" of its seconds.

REPORT=$(dirname "$LE_VEK")/vek-report

# A zone, as a POSIX rule with a fixed offset, in which it is early
# afternoon now and not a Monday: today holds hours of answers before now,
# and this week holds yesterday too, whenever the test runs.
summary_zone() {
  "$LE_PY" - <<'EOF'
import time
now = int(time.time())
best = None
for east in range(-24, 25):
    local = time.gmtime(now + east * 3600)
    if local.tm_wday == 0 or local.tm_hour < 7:
        continue
    if best is None or abs(local.tm_hour - 14) < best[0]:
        best = (abs(local.tm_hour - 14), east)
# POSIX counts the offset west of Greenwich.
print("VEK%+d" % -best[1])
EOF
}

record() { printf '%s\t%s\r\n' "$(stamp "$1")" "$2"; }
quit_marker() { printf '%s\t-quit-\r\n\r\n' "$(stamp "$1")"; }

# The log: a week ago, yesterday and today before NOW, with a gap longer
# than the interval (unanswered), quit markers (not running) and answers
# beyond ASCII and with markup. The last answer lies more than the
# interval before now, so no total grows while the test reads them.
summary_log() {  # NOW
  local n=$1 m=60 d=86400
  mkdir -p "$(dirname "$LOG")"
  {
    record $((n - 8 * d)) "Last week's answer"
    quit_marker $((n - 8 * d + 30 * m))
    record $((n - d - 120 * m)) "Programming"
    record $((n - d - 60 * m)) "Meeting: review"
    quit_marker $((n - d - 30 * m))
    record $((n - 330 * m)) "Käse kaufen für Çağla"
    record $((n - 290 * m)) "Programming"
    record $((n - 230 * m)) "Programming"
    quit_marker $((n - 130 * m))
    record $((n - 110 * m)) "Mail"
    record $((n - 90 * m)) "Lunch & <b>more</b>"
  } >"$LOG"
}

summary_settings() {  # LASTCHECK: an hour between questions, none due now
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nSilent=1\r\nMinutes=60\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$1" "$1" >"$INI"
}

# vek-report's rows of RANGE: "name|H:MM" a line, the unanswered and not
# running time (named as given) when there is any, then "Tracked H:MM".
report_rows() {  # RANGE UNANSWERED NOT-RUNNING
  "$REPORT" "$LOG" --settings "$INI" --range "$1" --format json >"$S/report-$1.json" \
    2>>"$S/report.log" || { echo "vek-report failed"; return; }
  "$LE_PY" - "$S/report-$1.json" "$2" "$3" <<'EOF'
import json, sys
report = json.load(open(sys.argv[1], encoding="utf-8"))
def hm(seconds):
    minutes = seconds // 60
    return "%d:%02d" % (minutes // 60, minutes % 60)
totals = report["totals"]
for group in report["answers"]:
    print("%s|%s" % (group["name"], hm(group["seconds"])))
if totals["unanswered_seconds"] > 0:
    print("%s|%s" % (sys.argv[2], hm(totals["unanswered_seconds"])))
if totals["not_running_seconds"] > 0:
    print("%s|%s" % (sys.argv[3], hm(totals["not_running_seconds"])))
print("Tracked " + hm(totals["tracked_seconds"]))
EOF
}

# The window through AT-SPI into summary.txt; `sval KEY` reads it.
read_summary() {  # TITLE [TIMEOUT]
  "$LE_PY" "$LE_HERE/atspi.py" summary "$1" "${2:-10}" >"$S/summary.txt" 2>>"$S/atspi.log"
  cat "$S/summary.txt" >>"$S/summaries.log"
  echo --- >>"$S/summaries.log"
}
sval() { awk -v k="$1=" 'index($0, k) == 1 { v = substr($0, length(k) + 1) } END { print v }' "$S/summary.txt"; }

# The rows as the window shows them, in report_rows' form: the name and
# time cells, then the tracked total (the label "<word>: H:MM").
window_rows() {  # TITLE
  read_summary "$1" 5
  grep '^row\.' "$S/summary.txt" | sed 's/^row\.[0-9]*=//' | cut -d'|' -f1,2
  sval labels | tr '|' '\n' | sed -n 's/^[^:]*: \([0-9]*:[0-9][0-9]\)$/Tracked \1/p'
}

# Every answer row's share, next to what the report's share of the
# tracked time rounds to.
shares_match() {  # TITLE RANGE
  read_summary "$1" 5
  CHECK_SEEN=$(grep '^row\.' "$S/summary.txt" | sed 's/^row\.[0-9]*=//' | cut -d'|' -f3 | grep . | tr '\n' ' ')
  [ "$CHECK_SEEN" = "$("$LE_PY" -c '
import json, sys
for g in json.load(open(sys.argv[1], encoding="utf-8"))["answers"]:
    print("%d%%" % int(g["share_of_tracked"] * 100 + 0.5), end=" ")' "$S/report-$2.json")" ]
}

# Until the window shows RANGE's rows as vek-report gives them.
expect_rows() {  # DESCRIPTION TITLE RANGE UNANSWERED NOT-RUNNING
  local expected
  expected=$(report_rows "$3" "$4" "$5")
  [ "$(printf '%s\n' "$expected" | wc -l)" -ge 4 ] ||
    miss "$1: vek-report gave too few rows to compare: $expected"
  expect_output "$1" "$expected" window_rows "$2"
}

# Windows by title. xdotool matches bytes, not characters, so a character
# beyond ASCII matches anything there; AT-SPI reads the exact title.
title_pattern() { printf '^%s$' "${1//[^[:ascii:]]/.*}"; }
summary_window() { xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null | head -1; }
summary_windows() { xdotool search --onlyvisible --name "$(title_pattern "$1")" 2>/dev/null | wc -l; }
has_window() { [ -n "$(summary_window "$1")" ]; }
no_window() { [ -z "$(summary_window "$1")" ]; }
wait_window() { wait_until "${2:-10}" has_window "$1"; }
wait_no_window() { wait_until "${2:-10}" no_window "$1"; }

window_shot() {  # NAME TITLE: the window alone, kept as an artifact
  local id
  id=$(summary_window "$2")
  [ -n "$id" ] && /usr/bin/import -window "$id" "$S/$1.png" 2>>"$S/import.log"
  cp "$S/$1.png" "$LE_WORK/../$1.png" 2>/dev/null
}

# A stand-in for the desktop's opener, found on PATH by Qt: it records
# what it is given.
fake_opener() {
  mkdir -p "$S/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened.txt"\n' "$S" >"$S/bin/xdg-open"
  chmod +x "$S/bin/xdg-open"
  export PATH=$S/bin:$PATH
}
opened() { cat "$S/opened.txt" 2>/dev/null; }
