# Both looks of the stopwatch in a real X11 tray, on a light panel (trayer
# as it comes) and on a dark one (tinted): the normal icon has its blue
# hand, the grey one none, and each stands out from the panel around it.
# Screenshots tray-light.png and tray-dark.png (grey, then normal) are kept.
icon_crop() {  # FILE: the icon's square of the panel
  local ix iy
  read -r ix iy <<<"$(x11_icon_centre)"
  /usr/bin/import -window root -crop 24x24+$((ix - 12))+$((iy - 12)) +repage "$1" 2>>"$S/import.log"
}
# The crop's pixels as "R G B" lines.
pixels() { convert "$1" -depth 8 txt:- | sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'; }
# Pixels of a clear blue (the hand and marks; the tray may scale the icon,
# so blended ones count too).
blue_pixels() { pixels "$1" | awk '$3 > $1 + 60 && $3 > $2 + 60 { n++ } END { print n + 0 }'; }
# Pixels whose luminance differs by at least a third of the scale from the
# panel's, the crop's most common colour.
standing_out() {
  pixels "$1" | awk '
    { y[NR] = 0.299 * $1 + 0.587 * $2 + 0.114 * $3; count[$0]++; if (count[$0] > best) { best = count[$0]; panel = y[NR] } }
    END { for (i in y) { d = y[i] - panel; if (d < 0) d = -d; if (d >= 85) n++ } print n + 0 }'
}

scenario() {
  local tone args
  for tone in light dark; do
    args=(--edge top --align right --widthtype request --SetDockType false --height 32)
    [ "$tone" = dark ] && args+=(--transparent true --alpha 0 --tint 0x202020)
    bg "trayer-$tone" trayer "${args[@]}"
    local tray=$LE_LAST
    wait_for 10 sh -c 'xwininfo -root -tree | grep -q "\"panel\": (\"panel\" \"trayer\")"' ||
      fail "trayer did not come up"
    mkdir -p "$(dirname "$INI")"
    printf '[VEK]\r\nMinutes=60\r\nLastCheck=1000\r\n' >"$INI"
    vek_start
    wait_prompt 10 || fail "no prompt at the start"
    wait_for 10 has_x11_icon || fail "the icon did not dock ($tone panel)"
    icon_crop "$S/$tone-busy.png"
    wait_for 10 prompt_is_live || fail "the prompt did not come alive"
    keys alt+d
    wait_no_prompt 5 || fail "Alt+D did not close the prompt"
    wait_for 5 normal_icon_shown "$S/$tone-normal.png" || miss "the normal icon did not come back ($tone)"
    expect_eq "the grey icon has no blue ($tone panel)" "$(blue_pixels "$S/$tone-busy.png")" 0
    local busy normal
    busy=$(standing_out "$S/$tone-busy.png") normal=$(standing_out "$S/$tone-normal.png")
    say "pixels standing out from the $tone panel: grey icon $busy, normal icon $normal"
    expect_range "the grey icon stands out from the $tone panel" "$busy" 60 576
    expect_range "the normal icon stands out from the $tone panel" "$normal" 60 576
    convert "$S/$tone-busy.png" "$S/$tone-normal.png" -filter point -resize 400% +append \
      "$S/tray-$tone.png" && cp "$S/tray-$tone.png" "$LE_WORK/../tray-$tone.png"
    vek_second
    wait_prompt 5 || fail "the second start opened no prompt"
    keys alt+s
    vek_wait_exit 5 || fail "Stop did not end the program"
    end_pid "$tray"
    wait_for 10 sh -c '! xwininfo -root -tree | grep -q "\"panel\": (\"panel\" \"trayer\")"' ||
      fail "trayer did not go"
  done
}
prompt_is_live() { read_prompt 2 && [ "$(val 'Stop.enabled')" = 1 ]; }
normal_icon_shown() { icon_crop "$1" && [ "$(blue_pixels "$1")" -gt 0 ]; }
