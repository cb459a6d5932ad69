# The summary window from the tray menu in the X11 tray (trayer), by
# keyboard alone: a right click, then the item's letter, opens it on today
# with the keyboard in its rows; Alt+W switches to this week; each time the
# rows (answers beyond ASCII and with markup, the unanswered gap, the time
# after a quit marker) and the tracked total are what vek-report gives for
# the same log and range. Alt+O has vek-report write this week's page into
# the runtime folder and hands it to the desktop's opener (a stand-in that
# records it): the page is vek-report's HTML of the same range. Picked
# again, the menu switches the one window back to today; Esc closes it.
# The same in German. Screenshots summary-today-en.png, summary-week-en.png,
# summary-today-de.png, options-en.png and options-de.png (the menu's are
# tray_menu's).
# shellcheck source=../summary_lib.sh
source "$LE_HERE/summary_lib.sh"

read_menu() {
  "$LE_PY" "$LE_HERE/atspi.py" menu "${1:-10}" >"$S/menu.txt" 2>>"$S/atspi.log"
  cat "$S/menu.txt" >>"$S/menus.log"
}
mval() { awk -v k="$1=" 'index($0, k) == 1 { v = substr($0, length(k) + 1) } END { print v }' "$S/menu.txt"; }

open_menu() {  # right click on the icon, until its menu has the keyboard
  local xy
  wait_for 10 has_x11_icon || fail "no icon in the X11 tray"
  xy=$(x11_icon_centre)
  # shellcheck disable=SC2086
  xdotool mousemove $xy click 3
  read_menu 10
  [ "$(mval found)" = 1 ] || fail "a right click opened no menu"
}

a11y_up() { "$LE_PY" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' 2>>"$S/atspi.log"; }

page_is_the_report() {  # PAGE RANGE
  [ -f "$1" ] && "$REPORT" "$LOG" --settings "$INI" --range "$2" --format html 2>>"$S/report.log" |
    cmp -s - "$1"
}

options_shot() {  # NAME TITLE: the options dialog from the menu, then Esc
  open_menu
  keys p
  wait_window "$2" || { miss "O&ptions opened no dialog '$2'"; return; }
  window_shot "$1" "$2"
  keys Escape
  wait_no_window "$2" || miss "Esc leaves the options dialog open"
}

scenario() {
  export TZ
  TZ=$(summary_zone)
  say "zone $TZ, local time $(date)"
  x11_tray
  fake_opener
  local n page
  n=$(now)
  summary_log "$n"
  summary_settings $((n - 60))
  a11y_up
  vek_start

  open_menu
  expect_eq "menu items" "$(mval items)" \
    "Ask now|Today|This week|-|Pause for 30 minutes|Pause for an hour|Pause until tomorrow|-|Options…|Start at log-in|Open the log's folder|-|Quit"
  keys t
  wait_window "VEK summary" || fail "Today opened no summary window"
  expect_rows "today's rows, as vek-report's" "VEK summary" today Unanswered "Not running"
  expect_eq "Today checked" "$(sval checked)" Today
  expect_eq "spans" "$(sval spans)" "Today|This week"
  expect_eq "columns" "$(sval header)" "Answer|Time|Share"
  expect_eq "the keyboard in the rows" "$(sval focus)" table
  expect_eq "buttons" "$(sval buttons)" "Open report|Close"
  wait_until "$CHECK_WAIT" shares_match "VEK summary" today && pass "today's shares" ||
    miss "today's shares: got $CHECK_SEEN"
  window_shot summary-today-en "VEK summary"

  keys alt+w
  expect_rows "this week's rows after Alt+W" "VEK summary" this-week Unanswered "Not running"
  expect_eq "This week checked" "$(sval checked)" "This week"
  wait_until "$CHECK_WAIT" shares_match "VEK summary" this-week && pass "this week's shares" ||
    miss "this week's shares: got $CHECK_SEEN"
  window_shot summary-week-en "VEK summary"

  page=$XDG_RUNTIME_DIR/vek-this-week.html
  keys alt+o
  expect_output "Open report hands the page to the opener" "file://$page" opened
  wait_until "$CHECK_WAIT" page_is_the_report "$page" this-week &&
    pass "the page is vek-report's HTML of this week" || miss "the page differs from vek-report's"
  expect_eq "the page is its owner's alone" "$(stat -c %a "$page" 2>/dev/null)" 600

  open_menu
  keys t
  expect_output "the menu switches the open window to today" Today sh -c \
    "'$LE_PY' '$LE_HERE/atspi.py' summary 'VEK summary' 5 | sed -n 's/^checked=//p'"
  expect_eq "one summary window" "$(summary_windows "VEK summary")" 1
  keys Escape
  wait_no_window "VEK summary" && pass "Esc closes the window" || miss "Esc leaves the window open"
  vek_alive && pass "the program runs on" || miss "the program ended with its window"
  options_shot options-en "VEK options"

  open_menu
  keys q
  vek_wait_exit 10 || fail "Quit did not end the program"
  vek_start LC_ALL=de_DE.UTF-8
  open_menu
  expect_eq "German items" "$(mval items)" \
    "Jetzt fragen|Heute|Diese Woche|-|30 Minuten Pause|Eine Stunde Pause|Pause bis morgen|-|Optionen…|Beim Anmelden starten|Ordner des Protokolls öffnen|-|Beenden"
  keys h
  wait_window "VEK-Übersicht" || fail "Heute opened no summary window"
  expect_rows "German: today's rows" "VEK-Übersicht" today Unbeantwortet "VEK lief nicht"
  expect_eq "German columns" "$(sval header)" "Antwort|Zeit|Anteil"
  expect_eq "German buttons" "$(sval buttons)" "Bericht öffnen|Schließen"
  window_shot summary-today-de "VEK-Übersicht"
  keys alt+w
  expect_rows "German: this week's rows after Alt+W" "VEK-Übersicht" this-week Unbeantwortet "VEK lief nicht"
  keys alt+s
  wait_no_window "VEK-Übersicht" && pass "Alt+S closes the German window" || miss "Alt+S leaves it open"
  options_shot options-de "VEK-Optionen"
}
