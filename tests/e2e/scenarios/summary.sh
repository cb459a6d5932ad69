# The summary window on a log with a known week. Without a log the window
# says so. Today from the tray menu (picked by its letter) shows, in a
# report list view read through its own messages, the rows vek-report gives
# for the same log, range and moment (names, "H:MM", shares; Unanswered,
# Not running; the tracked time below); This week, switched with the
# keyboard, the same for the week. Tab walks radio button, list, Open
# report, Close; the arrow keys move within the radio group; the menu
# brings the open window to the front on the range picked, one window only,
# and with a prompt open both items are grey; a new interval from the
# options counts at the window's next reading. Open report writes
# vek-report's page of the range into Wine's %TEMP% and hands it to the
# browser; without vek-report.exe, or with one that writes no page, a
# message says so. Esc closes the window, the program runs on. German: the
# menu's letters, the window's texts and rows, Alt+A and Enter.
# Screenshots: menu, summary (today and week) and options, each in English
# and German.
#
# The rows' time grows with the moment the log is read (the time since the
# last record), so each comparison accepts vek-report's rows at the moment
# before the window was asked for or at the one after it showed. (Not in
# variables a, b, l, r or t: `shot` sets those.)
TODAY_ID=1020
WEEK_ID=1021
LIST_ID=1022
TRACKED_ID=1023
REPORT_ID=1025
CLOSE_ID=2

local_day() { TZ=$E2E_TZ date -d "@$1" +%F; }
local_time() { TZ=$E2E_TZ date -d "@$1" '+%Y-%m-%d %H:%M:%S'; }

answer_line() { printf '%s\t%s\r\n' "$(stamp "$1")" "$2" >>"$LOG"; }
quit_line() { printf '%s\t-quit-\r\n\r\n' "$(stamp "$1")" >>"$LOG"; }

# A week of records up to now: last week's last evening, the days of this
# week before today, and today with a UTF-8 answer, one in code page 1252,
# two spellings of one answer, a gap no answer covers, a quit marker and a
# restart. Today's stamps are spread over the part of today that has gone
# by, so even a run just after midnight has rows of today.
write_week_log() {  # NOW
  local t=$1 midnight monday dow day k u
  midnight=$(TZ=$E2E_TZ date -d "$(local_day "$t") 00:00:00" +%s)
  dow=$(TZ=$E2E_TZ date -d "@$t" +%u)
  monday=$(TZ=$E2E_TZ date -d "$(local_day "$t") -$((dow - 1)) days 00:00:00" +%s)
  : >"$LOG"
  answer_line $((monday - 7200)) "Last week"
  quit_line $((monday - 3600))
  for ((k = dow - 1; k >= 1; k--)); do
    day=$(TZ=$E2E_TZ date -d "$(local_day "$t") -$k days 00:00:00" +%s)
    answer_line $((day + 9 * 3600)) "Meeting"
    answer_line $((day + 9 * 3600 + 600)) "Programming"
    answer_line $((day + 10 * 3600)) "Reading"
    quit_line $((day + 11 * 3600))
  done
  u=$(((t - midnight) / 9))
  ((u > 1200)) && u=1200
  answer_line $((t - 8 * u)) "Programming"
  answer_line $((t - 7 * u)) "Čaj ☕ s citronem"
  answer_line $((t - 6 * u)) $'K\xe4se & <Brot>'
  answer_line $((t - 5 * u)) "Mail"
  quit_line $((t - 3 * u))
  answer_line $((t - 2 * u)) "mail"
  answer_line $((t - u)) "Programming"
}

# vek-report's rows for a range at a moment, as the window shows them:
# "H:MM" with the seconds cut off, shares in whole percent, halves up (the
# core's texts, summary.h), from vek-report's seconds.
report_rows() {  # RANGE MOMENT OUT UNANSWERED NOT-RUNNING TRACKED
  local moment
  moment=$(local_time "$2")
  (cd "$VEK_DIR" && TZ=$E2E_TZ timeout 60 wine 'C:\vek\vek-report.exe' 'C:\vek\VEK.LOG' -r "$1" -f json \
    --now "$moment" >"$3.json" 2>"$3.err") || miss "vek-report -r $1 --now '$moment' ($2) fails: $(cat "$3.err")"
  jq -r --arg unanswered "$4" --arg off "$5" --arg tracked "$6" '
    def hm: (. / 60 | floor) as $m | "\($m / 60 | floor):\($m % 60 | tostring | if length < 2 then "0" + . else . end)";
    .totals.tracked_seconds as $whole |
    def percent: if $whole > 0 then (200 * . + $whole) / (2 * $whole) | floor else 0 end;
    (.answers[] | select(.seconds > 0) | "\(.name)|\(.seconds | hm)|\(.seconds | percent)%"),
    (.totals.unanswered_seconds | select(. > 0) | "\($unanswered)|\(hm)|"),
    (.totals.not_running_seconds | select(. > 0) | "\($off)|\(hm)|"),
    "\($tracked)\(.totals.tracked_seconds | hm)"' "$3.json" >"$3"
}

# The window's rows and tracked line in the last driver output.
window_rows() {  # KEY
  local k=$1 i n
  n=$(val "$k.list.count")
  for ((i = 0; i < n; i++)); do val "$k.row.$i"; done
  val "$k.ctl.$TRACKED_ID.text"
}

# The window in the last output shows vek-report's rows for RANGE at the
# moment FROM or at TO.
expect_rows() {  # DESCRIPTION KEY RANGE FROM TO LANGUAGE
  local name=$3 words
  [ "$6" = de ] && words=(Unbeantwortet "Nicht aktiv" "Erfasst: ") || words=(Unanswered "Not running" "Tracked: ")
  window_rows "$2" >"$S/window-$name-$6.txt"
  report_rows "$3" "$4" "$S/report-$name-$6-from.txt" "${words[@]}"
  report_rows "$3" "$5" "$S/report-$name-$6-to.txt" "${words[@]}"
  if cmp -s "$S/window-$name-$6.txt" "$S/report-$name-$6-from.txt" ||
    cmp -s "$S/window-$name-$6.txt" "$S/report-$name-$6-to.txt"; then
    pass "$1 ($(($(wc -l <"$S/window-$name-$6.txt") - 1)) rows, as vek-report's)"
  else
    miss "$1: the window shows $(paste -sd '/' "$S/window-$name-$6.txt"), vek-report" \
      "$(paste -sd '/' "$S/report-$name-$6-to.txt")"
  fi
}

browser_calls() {  # N: the stand-in browser was started N times at least
  [ -f "$S/browser.txt" ] && [ "$(wc -l <"$S/browser.txt")" -ge "$1" ]
}

menu_pick() {  # SHOT KEY: opens the menu (screenshot SHOT unless "-"), presses KEY
  drv <<'END'
right-click-tray
wait-menu m 10000
END
  [ "$1" != - ] && shot "$1" "$(val m.rect)"
  drv <<END
key $2
wait-no-menu gone 10000
END
}

# Waits until FILE holds the bytes of vek-report's page of RANGE at some
# moment from FROM to TO.
page_is_report() {  # FILE RANGE FROM TO
  [ -s "$1" ] || return 1
  local m
  for ((m = $3; m <= $4; m++)); do
    [ -f "$S/page-$2-$m.html" ] ||
      (cd "$VEK_DIR" && TZ=$E2E_TZ timeout 60 wine 'C:\vek\vek-report.exe' 'C:\vek\VEK.LOG' -r "$2" -f html \
        --now "$(local_time "$m")" >"$S/page-$2-$m.html" 2>/dev/null)
    cmp -s "$1" "$S/page-$2-$m.html" && return 0
  done
  return 1
}

scenario() {
  [ -f "${VEK_REPORT_EXE:-}" ] || fail "VEK_REPORT_EXE does not name vek-report.exe"
  cp "$VEK_REPORT_EXE" "$VEK_DIR/vek-report.exe"
  local t m0 m1 page
  t=$(now)
  # Silent, and asked a moment ago: no prompt comes in between, and no
  # quit marker starts a log.
  ini_vek 1 15 "$t" "$t"
  vek_start_idle <<'END'
END
  # No log yet: no rows, the window says so.
  menu_pick - T
  drv <<END
wait-summary s 10000 $TODAY_ID
key ESCAPE
wait-no-summary gone 10000
END
  expect_eq "without a log: no rows, and a line saying so instead of the tracked time" \
    "$(val s.list.count)/$(val s.ctl.$TRACKED_ID.text)" "0/There is no log yet."
  expect_no_log

  # The log is read anew at each opening.
  write_week_log "$t"
  m0=$(now)
  menu_pick menu-en T
  drv <<END
wait-summary s 10000 $TODAY_ID
END
  m1=$(($(now) + 1))
  shot summary-today-en "$(val s.rect)"
  expect_eq "the caption" "$(val s.caption)" "VEK summary"
  expect_eq "Today is checked" "$(val s.ctl.$TODAY_ID.checked)/$(val s.ctl.$WEEK_ID.checked)" 1/0
  expect_eq "radio buttons' texts" "$(val s.ctl.$TODAY_ID.text)/$(val s.ctl.$WEEK_ID.text)" "&Today/This &week"
  expect_eq "the list is a report view (LVS_REPORT)" $(($(val s.ctl.$LIST_ID.style) & 3)) 1
  expect_eq "the list's column heads" "$(val s.list.columns)" "Answer|Time|Share"
  expect_eq "the list is named by its label" "$(val s.list.label)" "&Answers:"
  expect_eq "the buttons" "$(val s.ctl.$REPORT_ID.text)/$(val s.ctl.$CLOSE_ID.text)" "&Open report/Close"
  expect_eq "Open report is the default button (Enter)" $(($(val s.ctl.$REPORT_ID.style) & 0xF)) 1
  expect_eq "the list has the focus" "$(val s.focus)" $LIST_ID
  expect_eq "the window is in front" "$(val s.foreground)" 1
  expect_rows "Today's rows" s today "$m0" "$m1" en
  grep -q $'^Käse & <Brot>|' "$S/window-today-en.txt" && pass "a code page 1252 answer reads as UTF-8" ||
    miss "no row Käse & <Brot>"
  grep -q '^Čaj ☕ s citronem|' "$S/window-today-en.txt" && pass "a UTF-8 answer outside code page 1252 keeps its letters" ||
    miss "no row Čaj ☕ s citronem"

  m0=$(now)
  drv <<END
key ALT+W
wait-summary s 10000 $WEEK_ID
END
  m1=$(($(now) + 1))
  shot summary-week-en "$(val s.rect)"
  expect_rows "This week's rows, switched by its letter" s this-week "$m0" "$m1" en
  grep -q '^Last week|' "$S/window-this-week-en.txt" && miss "last week's answer counts in this week" ||
    pass "last week's answer is not in this week"

  # Tab order from the checked radio button, and round again.
  drv <<END
wait-focus f0 $WEEK_ID 5000
key TAB
wait-focus f1 $LIST_ID 5000
key TAB
wait-focus f2 $REPORT_ID 5000
key TAB
wait-focus f3 $CLOSE_ID 5000
key TAB
wait-focus f4 $WEEK_ID 5000
key UP
wait-summary s 10000 $TODAY_ID
key DOWN
wait-summary s2 10000 $WEEK_ID
END
  pass "Tab: radio button, list, Open report, Close, radio button; the arrows switch the range"

  # The menu again: the same window, in front, on the range picked.
  m0=$(now)
  menu_pick - T
  drv <<END
wait-summary s 10000 $TODAY_ID
summaries n
END
  m1=$(($(now) + 1))
  expect_eq "one summary window only" "$(val n)" 1
  expect_eq "it comes to the front" "$(val s.foreground)" 1
  expect_rows "Today again from the menu" s today "$m0" "$m1" en
  menu_pick - W
  drv <<END
wait-summary s 10000 $WEEK_ID
summaries n
END
  expect_eq "This week from the menu switches the open window" "$(val n)" 1

  # A new interval from the options while the window is open: the next
  # reading (a click on Today) counts by it, as vek-report does by the
  # settings file's.
  menu_pick - P
  drv <<'END'
wait-dialog d 10000 VEK options
type 30
key RETURN
wait-no-dialog g 10000 VEK options
END
  expect_output "the options write the new interval" "30" ini_get VEK Minutes
  m0=$(now)
  drv <<END
click-summary $TODAY_ID
wait-summary s 10000 $TODAY_ID
END
  m1=$(($(now) + 1))
  expect_rows "Today read anew by the new interval" s today "$m0" "$m1" en
  drv <<END
click-summary $WEEK_ID
wait-summary s 10000 $WEEK_ID
END

  # Open report: vek-report's page of this week in %TEMP%, to the browser.
  page=$(ls -d "$WINEPREFIX"/drive_c/users/*/Temp | head -1)/vek-report-week.html
  m0=$(now)
  drv <<'END'
key ALT+O
END
  wait_until "$CHECK_WAIT" browser_calls 1 && pass "the page goes to the browser: $(cat "$S/browser.txt")" ||
    miss "no browser was started for the page"
  m1=$(($(now) + 1))
  grep -q 'vek-report-week\.html' "$S/browser.txt" || miss "the browser got $(cat "$S/browser.txt" 2>/dev/null)"
  if wait_until "$CHECK_WAIT" page_is_report "$page" this-week "$m0" "$m1"; then
    pass "the page in %TEMP% is vek-report's page of this week"
  else
    miss "the page $page is not vek-report's page of this week ($(wc -c <"$page" 2>/dev/null) bytes)"
  fi

  # Esc closes it; the program runs on.
  drv <<'END'
key ESCAPE
wait-no-summary gone 10000
END
  vek_alive && pass "Esc closes the window, the program runs on" || miss "the program ended with the window"

  # Without vek-report.exe: a message instead of a page.
  rm "$VEK_DIR/vek-report.exe"
  menu_pick - T
  drv <<END
wait-summary s 10000 $TODAY_ID
key ALT+O
wait-dialog box 10000 VEK report
key RETURN
wait-summary back 10000
END
  # (\n and \\ as the driver writes them)
  expect_eq "without vek-report.exe a message says where it is missing" "$(val box.text)" \
    'The report needs vek-report.exe beside VEK.EXE:\nC:\\vek\\vek-report.exe'
  # A vek-report.exe that writes no page (Wine's hostname.exe): a message,
  # no browser.
  cp "$WINEPREFIX/drive_c/windows/system32/hostname.exe" "$VEK_DIR/vek-report.exe"
  drv <<'END'
key ALT+O
wait-dialog box 10000 VEK report
key RETURN
wait-summary back 10000
END
  [[ $(val box.text) == "vek-report.exe wrote no report page (exit status "*")." ]] &&
    pass "a vek-report.exe that writes no page: a message ($(val box.text))" ||
    miss "the message about a report without page: '$(val box.text)'"
  expect_eq "no page went to the browser" "$(wc -l <"$S/browser.txt")" 1
  cp "$VEK_REPORT_EXE" "$VEK_DIR/vek-report.exe"
  drv <<'END'
key ESCAPE
wait-no-summary gone 10000
END

  # With a prompt open, Today and This week are grey: the prompt's own
  # message loop would leave the window without its keys. (A grey item
  # picked by its letter only beeps.)
  menu_pick - A
  drv <<'END'
wait-prompt p 10000
right-click-tray
wait-menu m 10000
key T
key W
key ESCAPE
wait-no-menu gone 10000
summaries n
click-ctl 2
wait-no-prompt pgone 10000
END
  expect_eq "with a prompt open, Today and This week open nothing" "$(val n)" 0

  # Options, for its screenshot.
  menu_pick - P
  drv <<'END'
wait-dialog d 10000 VEK options
END
  shot options-en "$(val d.rect)"
  drv <<'END'
key ESCAPE
wait-no-dialog g 10000 VEK options
END

  menu_pick - Q
  vek_wait_exit 20
  expect_eq "Quit ends the program with 0" "$VEK_RC" 0

  # German: the menu's own letters, the window's texts, the same rows.
  vek_start_idle LC_ALL=de_DE.UTF-8 <<'END'
END
  m0=$(now)
  menu_pick menu-de H
  drv <<END
wait-summary s 10000 $TODAY_ID
END
  m1=$(($(now) + 1))
  shot summary-today-de "$(val s.rect)"
  expect_eq "German caption" "$(val s.caption)" "VEK-Zusammenfassung"
  expect_eq "German radio buttons" "$(val s.ctl.$TODAY_ID.text)/$(val s.ctl.$WEEK_ID.text)" "&Heute/Diese &Woche"
  expect_eq "German column heads" "$(val s.list.columns)" "Antwort|Zeit|Anteil"
  expect_eq "German buttons" "$(val s.ctl.$REPORT_ID.text)/$(val s.ctl.$CLOSE_ID.text)" "&Bericht öffnen/Schließen"
  expect_rows "Heute: today's rows in German" s today "$m0" "$m1" de
  m0=$(now)
  drv <<END
key ALT+W
wait-summary s 10000 $WEEK_ID
END
  m1=$(($(now) + 1))
  shot summary-week-de "$(val s.rect)"
  expect_rows "Diese Woche: this week's rows in German" s this-week "$m0" "$m1" de
  # Alt+A (the list's label) moves to the list; Enter there is the default
  # button's: the page once more.
  drv <<END
key ALT+A
wait-focus fa $LIST_ID 5000
key RETURN
END
  pass "&Antworten moves the focus to the list"
  wait_until "$CHECK_WAIT" browser_calls 2 &&
    pass "Enter in the list opens the report page" || miss "Enter opened no page"
  drv <<'END'
key ESCAPE
wait-no-summary gone 10000
END
  menu_pick - W
  drv <<END
wait-summary s 10000 $WEEK_ID
key ESCAPE
wait-no-summary gone 10000
END
  pass "Diese &Woche opens the window on this week"
  menu_pick - P
  drv <<'END'
wait-dialog d 10000 VEK-Optionen
END
  shot options-de "$(val d.rect)"
  drv <<'END'
key ESCAPE
wait-no-dialog g 10000 VEK-Optionen
END
  menu_pick - B
  vek_wait_exit 20
  expect_eq "Beenden ends the program with 0" "$VEK_RC" 0
}
