# The paused stopwatch in a real X11 tray (trayer): "Pause for an hour" from
# the icon's menu (a right click, its letter) shows the third look, which
# differs from the normal one and keeps the stopwatch's shape; "Resume"
# brings the normal icon back. A pause kept over a restart shows the
# paused icon from the start, and hovering shows Qt's tooltip with the
# pause's end, in English and German. Screenshots tray-paused.png (normal,
# paused), tooltip-paused-en.png and tooltip-paused-de.png are kept.
icon_crop() {
  local ix iy
  read -r ix iy <<<"$(x11_icon_centre)"
  /usr/bin/import -window root -crop 24x24+$((ix - 12))+$((iy - 12)) +repage "$1" 2>>"$S/import.log"
}
pixels() { convert "$1" -depth 8 txt:- | sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'; }
blue_pixels() { pixels "$1" | awk '$3 > $1 + 60 && $3 > $2 + 60 { n++ } END { print n + 0 }'; }
right_click_icon() {
  local xy
  xy=$(x11_icon_centre)
  # shellcheck disable=SC2086
  xdotool mousemove $xy click 3
}
menu_open() { "$LE_PY" "$LE_HERE/atspi.py" menu 2 >"$S/menu.txt" 2>>"$S/atspi.log" && grep -q '^found=1' "$S/menu.txt"; }
normal_back() { icon_crop "$S/after.png" && cmp -s <(pixels "$S/after.png") <(pixels "$S/normal.png"); }
# A visible window of vek's that is not the docked icon: the tooltip.
tooltip_window() {
  local w icon
  icon=$(xwininfo -root -tree | grep '"vek": ("vek" "vek")' | grep -v ' 1x1+' | awk '{ print $1 }')
  for w in $(xdotool search --onlyvisible --classname vek 2>/dev/null); do
    [ "$(printf '0x%x' "$w")" = "$icon" ] && continue
    printf '%s\n' "$w"
    return 0
  done
  return 1
}
tooltip_shot() {  # NAME: hover over the icon, then the tooltip alone
  local w
  # shellcheck disable=SC2046
  xdotool mousemove $(x11_icon_centre) mousemove_relative 1 1
  wait_for 5 tooltip_window || { miss "no tooltip over the icon"; return; }
  w=$(tooltip_window)
  /usr/bin/import -window "$w" "$S/$1.png" 2>>"$S/import.log" && cp "$S/$1.png" "$LE_WORK/../$1.png"
  pass "tooltip $1"
  xdotool mousemove 500 500
}
icon_differs() {  # FILE OTHER: a new crop into FILE that differs from OTHER
  icon_crop "$1" && ! cmp -s <(pixels "$1") <(pixels "$2")
}

scenario() {
  x11_tray
  local t
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  "$LE_PY" -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' 2>>"$S/atspi.log"
  vek_start_tick 1000
  wait_for 10 has_x11_icon || fail "the icon did not dock"
  wait_for 10 sh -c "grep -q '^LogFile=' '$INI'" || fail "the program did not start its run"
  icon_crop "$S/normal.png"
  right_click_icon
  wait_until 10 menu_open || fail "a right click opened no menu"
  expect_eq "the pause items in the menu" "$(sed -n 's/^items=//p' "$S/menu.txt")" \
    "Ask now|Today|This week|-|Pause for 30 minutes|Pause for an hour|Pause until tomorrow|-|Options…|Start at log-in|Open the log's folder|-|Quit"
  keys h
  wait_until "$CHECK_WAIT" icon_differs "$S/paused.png" "$S/normal.png" && pass "the icon changes when paused" ||
    miss "the icon stayed as it was"
  expect_mark PausedUntil "$((t + 60 + 3600))" "$(($(now) + 3600))"
  local normal paused
  normal=$(blue_pixels "$S/normal.png") paused=$(blue_pixels "$S/paused.png")
  say "blue pixels: normal $normal, paused $paused"
  expect_range "the paused icon has its blue pause bars" "$paused" 8 400
  convert "$S/normal.png" "$S/paused.png" -filter point -resize 400% +append "$S/tray-paused.png" &&
    cp "$S/tray-paused.png" "$LE_WORK/../tray-paused.png"
  right_click_icon
  wait_until 10 menu_open || fail "a right click opened no menu"
  expect_eq "Resume while paused" "$(sed -n 's/^items=//p' "$S/menu.txt")" \
    "Ask now|Today|This week|-|Pause for 30 minutes|Pause for an hour|Pause until tomorrow|Resume|-|Options…|Start at log-in|Open the log's folder|-|Quit"
  keys r
  wait_prompt 10 || fail "no prompt at the tick after Resume"
  wait_prompt_live
  keys alt+d
  wait_no_prompt 5 || fail "Alt+D did not close the prompt"
  wait_until "$CHECK_WAIT" normal_back && pass "the normal icon is back" ||
    miss "the normal icon did not come back"

  vek_second
  wait_prompt 5 || fail "the second start opened no prompt"
  keys alt+s
  vek_wait_exit 5 || fail "Stop did not end the program"

  local lang
  for lang in en de; do
    sed -i "s/^PausedUntil=.*\r\$/PausedUntil=$(($(now) + 1800))\r/" "$INI"
    if [ $lang = en ]; then vek_start; else vek_start LC_ALL=de_DE.UTF-8; fi
    wait_for 10 has_x11_icon || fail "the icon did not dock ($lang)"
    wait_until "$CHECK_WAIT" icon_differs "$S/restart-$lang.png" "$S/normal.png" &&
      pass "paused from the start ($lang)" || miss "not paused from the start ($lang)"
    tooltip_shot tooltip-paused-$lang
    vek_second
    wait_prompt 5 || fail "the second start opened no prompt"
    if [ $lang = en ]; then keys alt+s; else keys alt+b; fi
    vek_wait_exit 5 || fail "the prompt's stop did not end the program ($lang)"
  done
}
