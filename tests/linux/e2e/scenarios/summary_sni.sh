# The summary window from the tray menu over a StatusNotifierItem host,
# picked as the host does (dbusmenu): "Today" opens it, Alt+W switches it
# to this week, and the rows are vek-report's for the same log and range;
# "This week" picked with it open switches the one window; Alt+C closes it.
# "Open report" says so clearly when vek-report is not beside vek (a copy
# of vek alone in a folder) or fails (a stand-in that exits 2 with a
# message), and opens nothing then.
# shellcheck source=../summary_lib.sh
source "$LE_HERE/summary_lib.sh"

menu_into() {
  "$LE_PY" "$LE_HERE/dbusmenu.py" layout "$1" >"$S/menu.txt" 2>>"$S/dbusmenu.log"
  cat "$S/menu.txt" >>"$S/menus.log"
}
mval() { awk -v k="$1=" 'index($0, k) == 1 { v = substr($0, length(k) + 1) } END { print v }' "$S/menu.txt"; }
menu_shows() {  # ITEM EXPECTED KEY
  menu_into "$1"
  CHECK_SEEN=$(mval "$3")
  [ "$CHECK_SEEN" = "$2" ]
}
pick() { "$LE_PY" "$LE_HERE/dbusmenu.py" click "$1" "$2" 2>>"$S/dbusmenu.log" || miss "no item $2"; }

new_item() {  # the item of the vek just started
  wait_for 10 has_sni_item || fail "the item was not registered with the watcher"
  ITEM=$(sni_item)
}

checked_span() { read_summary "VEK summary" 5; sval checked; }

report_message() { read_summary "VEK summary" 5; sval labels | tr '|' '\n' | grep -F "$1"; }

# A copy of vek in a folder of its own, with FILES beside it; started.
vek_copy() {  # FOLDER [FILE...]
  mkdir -p "$1"
  cp "$LE_VEK" "$1/vek"
  [ $# -gt 1 ] && cp "${@:2}" "$1/"
  LE_VEK_SAVED=$LE_VEK LE_VEK=$1/vek
  vek_start
  LE_VEK=$LE_VEK_SAVED
}

quit_vek() {
  pick "$ITEM" "_Quit"
  vek_wait_exit 10 || fail "Quit did not end the program"
}

scenario() {
  export TZ
  TZ=$(summary_zone)
  sni_tray
  fake_opener
  local n
  n=$(now)
  summary_log "$n"
  summary_settings $((n - 60))
  "$LE_PY" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' 2>>"$S/atspi.log"
  vek_start
  new_item
  if wait_until "$CHECK_WAIT" menu_shows "$ITEM" \
    "_Ask now|_Today|This _week|-|Pause for _30 minutes|Pause for an _hour|Pause until to_morrow|-|O_ptions…|_Start at log-in|_Open the log's folder|-|_Quit" items; then
    pass "items, with their accelerators"
  else
    miss "items: got '$CHECK_SEEN'"
  fi
  pick "$ITEM" "_Today"
  wait_window "VEK summary" || fail "Today opened no summary window"
  expect_rows "today's rows, as vek-report's" "VEK summary" today Unanswered "Not running"
  keys alt+w
  expect_rows "this week's rows after Alt+W" "VEK summary" this-week Unanswered "Not running"
  pick "$ITEM" "_Today"
  expect_output "Today picked again switches the window" Today checked_span
  pick "$ITEM" "This _week"
  expect_output "and This week back" "This week" checked_span
  expect_eq "one summary window" "$(summary_windows "VEK summary")" 1
  keys alt+c
  wait_no_window "VEK summary" && pass "Alt+C closes the window" || miss "Alt+C leaves it open"
  quit_vek

  vek_copy "$S/alone"
  new_item
  pick "$ITEM" "_Today"
  wait_window "VEK summary" || fail "the copy's Today opened no window"
  keys alt+o
  expect_output "without vek-report beside vek, Open report says so" \
    "The report needs vek-report, which is not installed beside vek (in $S/alone)." \
    report_message "not installed"
  quit_vek

  printf '#!/bin/sh\necho "vek-report: the log is locked" >&2\nexit 2\n' >"$S/vek-report"
  chmod +x "$S/vek-report"
  vek_copy "$S/failing" "$S/vek-report"
  new_item
  pick "$ITEM" "This _week"
  wait_window "VEK summary" || fail "the copy's This week opened no window"
  keys alt+o
  expect_output "a failing vek-report is told with its message" \
    "vek-report could not make the report (exit status 2): vek-report: the log is locked" \
    report_message "exit status"
  [ ! -e "$S/opened.txt" ] && pass "nothing was opened" || miss "a page was opened: $(cat "$S/opened.txt")"
  quit_vek
}
