# The tray icon's menu in the X11 tray (trayer): a right click opens it,
# read through AT-SPI (screenshots tray-menu-en.png, tray-menu-de.png), each
# item picked by its letter: "Start at log-in" writes and removes the XDG
# autostart entry; "Open the log's folder" hands the log's folder, as a file
# URL, to xdg-open (a stand-in that records it); "Ask now" opens the
# prompt (the icon takes no clicks while the modal prompt is open, so the
# grey items of that time are read over D-Bus: sni_menu); "Quit" ends the
# program with 0 and QuitTime written, LastCheck as the last prompt left it,
# no prompt, no log line. Under a German locale the menu speaks German and
# its own letters work.
read_menu() {  # [TIMEOUT]: the open menu into menu.txt; `mval KEY` reads it
  "$LE_PY" "$LE_HERE/atspi.py" menu "${1:-10}" >"$S/menu.txt" 2>>"$S/atspi.log"
  cat "$S/menu.txt" >>"$S/menus.log"
  echo --- >>"$S/menus.log"
}
mval() { awk -v k="$1=" 'index($0, k) == 1 { v = substr($0, length(k) + 1) } END { print v }' "$S/menu.txt"; }

right_click_icon() {
  local xy
  wait_for 10 has_x11_icon || fail "no icon in the X11 tray"
  xy=$(x11_icon_centre)
  # shellcheck disable=SC2086
  xdotool mousemove $xy click 3
}

open_menu() {  # right click, then the menu read (fails the scenario without one)
  right_click_icon
  read_menu 10
  [ "$(mval found)" = 1 ] || fail "a right click opened no menu"
}

# Qt joins the accessibility bus only if it is there when it starts.
a11y_up() { "$LE_PY" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' 2>>"$S/atspi.log"; }

menu_shot() {  # NAME: the menu alone, kept as an artifact
  local l t r b
  read -r l t r b <<<"$(mval rect)"
  /usr/bin/import -window root -crop "$((r - l))x$((b - t))+$l+$t" +repage "$S/$1.png" 2>>"$S/import.log"
  cp "$S/$1.png" "$LE_WORK/../$1.png" 2>/dev/null
}

entry_is() { [ -f "$HOME/.config/autostart/vek.desktop" ] && [ "$1" = on ] || { [ ! -e "$HOME/.config/autostart/vek.desktop" ] && [ "$1" = off ]; }; }

scenario() {
  x11_tray
  local t lc b a
  # The stand-in for the desktop's opener, found on PATH by Qt.
  mkdir -p "$S/bin"
  printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened.txt"\n' "$S" >"$S/bin/xdg-open"
  chmod +x "$S/bin/xdg-open"
  export PATH=$S/bin:$PATH
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nSilent=0\r\nMinutes=60\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  a11y_up
  vek_start

  open_menu
  expect_eq "items" "$(mval items)" "Ask now|Today|This week|-|Pause for 30 minutes|Pause for an hour|Pause until tomorrow|-|Options…|Start at log-in|Open the log's folder|-|Quit"
  expect_eq "Start at log-in unchecked" "$(mval 'Start at log-in.checked')" 0
  expect_eq "Ask now live" "$(mval 'Ask now.enabled')" 1
  expect_eq "Quit live" "$(mval 'Quit.enabled')" 1
  [ -z "$(prompt_window)" ] && pass "a right click opens no prompt" || miss "a right click opened a prompt"
  menu_shot tray-menu-en
  keys s
  wait_until "$CHECK_WAIT" entry_is on && pass "Start at log-in writes the autostart entry" ||
    miss "no autostart entry after Start at log-in"
  grep -q '^Exec=.*vek' "$HOME/.config/autostart/vek.desktop" 2>/dev/null && pass "the entry starts vek" ||
    miss "the entry does not start vek"
  open_menu
  expect_eq "Start at log-in checked" "$(mval 'Start at log-in.checked')" 1
  keys s
  wait_until "$CHECK_WAIT" entry_is off && pass "picked again, it removes the entry" ||
    miss "the autostart entry stays"

  open_menu
  keys o
  expect_output "the log's folder goes to xdg-open" "file://$HOME/.local/share/vek" cat "$S/opened.txt"

  open_menu
  keys a
  wait_prompt 10 || fail "Ask now opened no prompt"
  read_prompt
  expect_eq "on request: live at once" "$(val answer.enabled)" 1
  keys alt+d
  wait_no_prompt 5 || fail "Alt+D did not close the prompt"
  wait_marks "$t"
  lc=$(mark LastCheck)

  open_menu
  b=$(now)
  keys q
  vek_wait_exit 10 || fail "Quit did not end the program"
  a=$(now)
  wait "$VEK_PID"
  expect_eq "exit code after Quit" "$?" 0
  expect_eq "LastCheck as the last prompt left it" "$(mark LastCheck)" "$lc"
  expect_mark QuitTime "$b" "$a"
  [ ! -e "$LOG" ] && pass "no log line" || miss "Quit wrote to the log"

  vek_start LC_ALL=de_DE.UTF-8
  open_menu
  expect_eq "German items" "$(mval items)" "Jetzt fragen|Heute|Diese Woche|-|30 Minuten Pause|Eine Stunde Pause|Pause bis morgen|-|Optionen…|Beim Anmelden starten|Ordner des Protokolls öffnen|-|Beenden"
  menu_shot tray-menu-de
  keys a
  wait_until "$CHECK_WAIT" entry_is on && pass "Beim Anmelden starten writes the entry" ||
    miss "no autostart entry after Beim Anmelden starten"
  open_menu
  keys b
  vek_wait_exit 10 || fail "Beenden did not end the program"
  wait "$VEK_PID"
  expect_eq "exit code after Beenden" "$?" 0
}
