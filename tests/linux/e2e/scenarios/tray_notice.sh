# The notice that the log takes nothing, in an X11 tray whose panel is
# centred (trayer at half the screen's width): shown beside the icon, not
# where Qt last heard the icon was. It comes at the start, before the tray
# has taken the icon in. A screenshot tray-notice.png is kept.
notice_window() { xdotool search --onlyvisible --name '^VEK cannot write its log$' 2>/dev/null | head -1; }
has_notice() { [ -n "$(notice_window)" ]; }

scenario() {
  bg trayer trayer --edge top --align center --widthtype percent --width 50 --height 24 \
    --SetDockType false
  wait_for 10 sh -c 'xwininfo -root -tree | grep -q "\"panel\": (\"panel\" \"trayer\")"' ||
    fail "trayer did not come up"
  mkdir -p "$(dirname "$INI")"
  # The quit marker at the start is the first record the log cannot take.
  printf '[VEK]\r\nMinutes=60\r\nLastCheck=1000\r\nQuitTime=900\r\nLogFile=%s\r\n' \
    "$S/missing/vek.log" >"$INI"
  vek_start
  wait_for 10 has_x11_icon || fail "the icon did not dock"
  wait_for 10 has_notice || fail "no notice beside the icon"
  local x y w h ix iy
  eval "$(xdotool getwindowgeometry --shell "$(notice_window)" | sed -n 's/^\([XYWH]\|WIDTH\|HEIGHT\)=/N_\1=/p')"
  x=$N_X y=$N_Y w=$N_WIDTH h=$N_HEIGHT
  read -r ix iy <<<"$(x11_icon_centre)"
  say "notice ${w}x${h}+$x+$y, icon centre $ix,$iy"
  expect_range "the notice spans the icon's column" "$ix" "$x" $((x + w))
  expect_range "the notice is just below the icon" "$y" "$iy" $((iy + 40))
  /usr/bin/import -window root "$S/tray-notice.png" 2>>"$S/import.log" &&
    cp "$S/tray-notice.png" "$LE_WORK/../tray-notice.png"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
  wait_for 5 sh -c '[ -z "$(xdotool search --onlyvisible --name "^VEK cannot write its log\$")" ]' &&
    pass "a click closes the notice" || miss "the notice stayed after a click"
}
