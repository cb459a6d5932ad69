# A pause from the tray menu over a StatusNotifierItem host (dbusmenu), on
# the test copy with a one-second tick: "Pause for 30 minutes" writes
# PausedUntil and a "-paused-" marker, the tooltip says until when, "Resume"
# is offered; the pause survives a restart, and while it lasts no automatic
# prompt opens although the interval has run out; "Resume" asks at the next
# tick, and the answer follows the marker. German labels and tooltip.
menu_into() {
  "$LE_PY" "$LE_HERE/dbusmenu.py" layout "$1" >"$S/menu.txt" 2>>"$S/dbusmenu.log"
  cat "$S/menu.txt" >>"$S/menus.log"
}
mval() { awk -v k="$1=" 'index($0, k) == 1 { v = substr($0, length(k) + 1) } END { print v }' "$S/menu.txt"; }
menu_shows() { menu_into "$1"; CHECK_SEEN=$(mval "$3"); [ "$CHECK_SEEN" = "$2" ]; }
expect_menu() {  # DESCRIPTION ITEM KEY EXPECTED
  if wait_until "$CHECK_WAIT" menu_shows "$2" "$4" "$3"; then pass "$1"; else miss "$1: got '$CHECK_SEEN', expected '$4'"; fi
}
pick() { "$LE_PY" "$LE_HERE/dbusmenu.py" click "$1" "$2" 2>>"$S/dbusmenu.log" || miss "no item $2"; }
tooltip() {  # the item's tooltip as the bus has it (lines joined by |)
  dbus-send --session --print-reply --dest="$1" /StatusNotifierItem org.freedesktop.DBus.Properties.Get \
    string:org.kde.StatusNotifierItem string:ToolTip 2>/dev/null | sed 1d | tr '\n' '|'
}
tooltip_has() { CHECK_SEEN=$(tooltip "$1"); [[ $CHECK_SEEN == *"$2"* ]]; }
expect_tooltip() {  # DESCRIPTION ITEM TEXT
  if wait_until "$CHECK_WAIT" tooltip_has "$2" "$3"; then pass "$1"; else miss "$1: tooltip '$CHECK_SEEN', wanted '$3'"; fi
}
new_item_listed() { local item; item=$(sni_newest_item); [ -n "$item" ] && [ "$item" != "$1" ]; }
hhmm() { date -d "@$1" +%H:%M; }

scenario() {
  sni_tray
  local t item b a until old
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  vek_start_tick 1000
  wait_for 10 has_sni_item || fail "the item was not registered with the watcher"
  item=$(sni_item)
  expect_menu "pause items after This week" "$item" items "_Ask now|_Today|This _week|-|Pause for _30 minutes|Pause for an _hour|Pause until to_morrow|-|O_ptions…|_Start at log-in|_Open the log's folder|-|_Quit"
  b=$(now)
  pick "$item" "Pause for _30 minutes"
  wait_for 10 sh -c "grep -q '^PausedUntil=[1-9]' '$INI'" || miss "no PausedUntil written"
  a=$(now)
  expect_mark PausedUntil "$((b + 1800))" "$((a + 1800))"
  until=$(mark PausedUntil)
  expect_log "a pause marker at once" "$LOG" "$b" "$a" $'@STAMP@\t-paused-\r\n\r\n'
  expect_tooltip "the tooltip says until when" "$item" "VEK: paused until $(hhmm "$until")"
  expect_menu "Resume offered" "$item" items "_Ask now|_Today|This _week|-|Pause for _30 minutes|Pause for an _hour|Pause until to_morrow|_Resume|-|O_ptions…|_Start at log-in|_Open the log's folder|-|_Quit"

  pick "$item" "_Quit"
  vek_wait_exit 10 || fail "Quit did not end the program"
  # The interval has run out: only the pause keeps the next run from asking.
  old=$(($(now) - 7200))
  sed -i "s/^LastCheck=.*\r\$/LastCheck=$old\r/" "$INI"
  vek_start_tick 1000 LC_ALL=de_DE.UTF-8
  local first=$item
  wait_for 10 new_item_listed "$first" || fail "the item was not registered again"
  item=$(sni_newest_item)
  expect_tooltip "German tooltip, the pause kept" "$item" "VEK: Pause bis $(hhmm "$until")"
  expect_menu "German items, Fortsetzen offered" "$item" items "_Jetzt fragen|_Heute|Diese _Woche|-|_30 Minuten Pause|Eine _Stunde Pause|Pause bis _morgen|_Fortsetzen|-|O_ptionen…|Beim _Anmelden starten|_Ordner des Protokolls öffnen|-|_Beenden"
  # Several ticks of a second each while paused.
  wait_prompt 4 && miss "a prompt opened while paused" || pass "no automatic prompt while paused"
  b=$(now)
  pick "$item" "_Fortsetzen"
  wait_prompt 10 || fail "no prompt at the tick after Fortsetzen"
  expect_eq "PausedUntil cleared" "$(mark PausedUntil)" 0
  wait_prompt_live
  keys alt+w
  type_text "Mail"
  keys Return
  wait_no_prompt 5 || fail "Enter did not close the prompt"
  a=$(now)
  # The quit marker of the restart ends the first stretch; the pause goes on
  # after it, and the answer after Fortsetzen ends it.
  expect_log_shape "the answer follows the pause markers" \
    $'@\t-paused-\r\n\r\n@\t-quit-\r\n\r\n@\t-paused-\r\n\r\n@\tMail\r\n'
  expect_tooltip "no pause in the tooltip" "$item" "Mail seit"
  tooltip_has "$item" "Pause bis" && miss "the tooltip still tells a pause" || pass "the pause left the tooltip"
}
