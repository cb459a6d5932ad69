# The options dialog from the tray menu in the X11 tray (trayer): picked by
# its letter it opens with the interval in its field; a new interval typed
# and Enter write "Minutes" at once and close the dialog, the other keys as
# they were. The refusals beside the fields are desktop_test's.
scenario() {
  x11_tray
  local t xy
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nSilent=1\r\nMinutes=60\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  # Qt joins the accessibility bus only if it is there when it starts.
  "$LE_PY" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' 2>>"$S/atspi.log"
  vek_start

  wait_for 10 has_x11_icon || fail "no icon in the X11 tray"
  xy=$(x11_icon_centre)
  # shellcheck disable=SC2086
  xdotool mousemove $xy click 3
  "$LE_PY" "$LE_HERE/atspi.py" menu 10 >"$S/menu.txt" 2>>"$S/atspi.log"
  grep -q '^found=1' "$S/menu.txt" || fail "a right click opened no menu"
  keys p
  wait_for 10 sh -c '[ -n "$(xdotool search --onlyvisible --name "^VEK options\$")" ]' ||
    fail "O&ptions opened no dialog"
  pass "O&ptions opens the dialog"
  keys ctrl+a
  type_text 15
  keys Return
  wait_until "$CHECK_WAIT" grep -q $'^Minutes=15\r$' "$INI" && pass "Minutes written at once" ||
    miss "no Minutes=15 in the settings file"
  grep -q $'^Silent=1\r$' "$INI" && pass "Silent as it was" || miss "Silent changed"
  grep -q "^LogFile=$LOG"$'\r$' "$INI" && pass "LogFile as it was" || miss "LogFile changed"
  wait_for 10 sh -c '[ -z "$(xdotool search --onlyvisible --name "^VEK options\$")" ]' &&
    pass "Enter closes the dialog" || miss "the dialog stays open"
  vek_alive && pass "the program runs on" || miss "the program ended"
}
