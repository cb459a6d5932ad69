# The tray icon's menu over a StatusNotifierItem host: exported on the bus
# (com.canonical.dbusmenu) with its accelerators, read and picked as the
# host does. "Start at log-in" writes and removes the autostart entry;
# "Ask now" opens the prompt; with it open, "Ask now" and "Quit" are grey
# (a pick of them changes nothing), and so are the windows the modal prompt
# would keep from taking input; "Quit" ends the program with 0 and
# QuitTime written, LastCheck left as the last prompt wrote it. German
# labels under a German locale.
menu_into() {  # the item's menu into menu.txt; `mval KEY` reads it
  "$LE_PY" "$LE_HERE/dbusmenu.py" layout "$1" >"$S/menu.txt" 2>>"$S/dbusmenu.log"
  cat "$S/menu.txt" >>"$S/menus.log"
}
mval() { awk -v k="$1=" 'index($0, k) == 1 { v = substr($0, length(k) + 1) } END { print v }' "$S/menu.txt"; }
menu_shows() {  # ITEM EXPECTED KEY: until KEY of the menu reads EXPECTED
  menu_into "$1"
  CHECK_SEEN=$(mval "$3")
  [ "$CHECK_SEEN" = "$2" ]
}
expect_menu() {  # DESCRIPTION ITEM KEY EXPECTED
  if wait_until "$CHECK_WAIT" menu_shows "$2" "$4" "$3"; then pass "$1"; else miss "$1: got '$CHECK_SEEN', expected '$4'"; fi
}
pick() { "$LE_PY" "$LE_HERE/dbusmenu.py" click "$1" "$2" 2>>"$S/dbusmenu.log" || miss "no item $2"; }
entry_is() { [ -f "$HOME/.config/autostart/vek.desktop" ] && [ "$1" = on ] || { [ ! -e "$HOME/.config/autostart/vek.desktop" ] && [ "$1" = off ]; }; }

scenario() {
  sni_tray
  local t item lc b a
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nSilent=0\r\nMinutes=60\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  vek_start
  wait_for 10 has_sni_item || fail "the item was not registered with the watcher"
  item=$(sni_item)
  expect_menu "items, with their accelerators" "$item" items "_Ask now|_Today|This _week|-|Pause for _30 minutes|Pause for an _hour|Pause until to_morrow|-|O_ptions…|_Start at log-in|_Open the log's folder|-|_Quit"
  expect_eq "Start at log-in unchecked" "$(mval '_Start at log-in.checked')" 0
  pick "$item" "_Start at log-in"
  wait_until "$CHECK_WAIT" entry_is on && pass "Start at log-in writes the autostart entry" ||
    miss "no autostart entry after Start at log-in"
  expect_menu "and shows checked" "$item" "_Start at log-in.checked" 1
  pick "$item" "_Start at log-in"
  wait_until "$CHECK_WAIT" entry_is off && pass "picked again, it removes the entry" ||
    miss "the autostart entry stays"

  pick "$item" "_Ask now"
  wait_prompt 10 || fail "Ask now opened no prompt"
  expect_menu "Ask now grey with the prompt open" "$item" "_Ask now.enabled" 0
  expect_eq "Quit grey with the prompt open" "$(mval '_Quit.enabled')" 0
  expect_eq "Options grey with the prompt open" "$(mval 'O_ptions….enabled')" 0
  expect_eq "Today grey with the prompt open" "$(mval '_Today.enabled')" 0
  expect_eq "This week grey with the prompt open" "$(mval 'This _week.enabled')" 0
  pick "$item" "_Quit"
  pick "$item" "_Ask now"
  read_prompt
  expect_eq "a grey Quit or Ask now leaves the one prompt open" "$(val found)" 1
  vek_alive && pass "the program runs on" || miss "the program ended on a grey Quit"
  keys alt+d
  wait_no_prompt 5 || fail "Alt+D did not close the prompt"
  wait_marks "$t"
  lc=$(mark LastCheck)
  expect_menu "Quit live again" "$item" "_Quit.enabled" 1

  b=$(now)
  pick "$item" "_Quit"
  vek_wait_exit 10 || fail "Quit did not end the program"
  a=$(now)
  wait "$VEK_PID"
  expect_eq "exit code after Quit" "$?" 0
  expect_eq "LastCheck as the last prompt left it" "$(mark LastCheck)" "$lc"
  expect_mark QuitTime "$b" "$a"
  [ -z "$(prompt_window)" ] && pass "Quit asks nothing" || miss "Quit opened a prompt"
  [ ! -e "$LOG" ] && pass "no log line" || miss "Quit wrote to the log"

  vek_start LC_ALL=de_DE.UTF-8
  wait_for 10 has_sni_item || fail "the German item was not registered"
  item=$(sni_item)
  expect_menu "German items" "$item" items "_Jetzt fragen|_Heute|Diese _Woche|-|_30 Minuten Pause|Eine _Stunde Pause|Pause bis _morgen|-|O_ptionen…|Beim _Anmelden starten|_Ordner des Protokolls öffnen|-|_Beenden"
  pick "$item" "_Beenden"
  vek_wait_exit 10 || fail "Beenden did not end the program"
  wait "$VEK_PID"
  expect_eq "exit code after Beenden" "$?" 0
}
