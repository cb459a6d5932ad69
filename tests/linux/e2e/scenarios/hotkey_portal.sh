# The hotkey through the desktop portal's global shortcuts (played on the
# session bus, portal.py), as on a desktop without X11: the test copy with
# VEK_TEST_NO_X11_GRAB=1 takes no key grab. VEK opens a session, proposes
# Hotkey=Ctrl+Alt+J as the portal names it, and the shortcut's Activated
# opens the prompt; the combination on the X display does not.
scenario() {
  fake_portal
  x11_tray
  local t
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nHotkey=ctrl + alt + j\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  vek_start_tick 60000 VEK_TEST_NO_X11_GRAB=1
  wait_for 10 has_x11_icon || fail "the icon did not dock"
  wait_for 10 grep -q '^BindShortcuts ' "$S/portal.txt" ||
    fail "no shortcut bound: $(tr '\n' ' ' <"$S/portal.txt")"
  expect_eq "bound in its session as the portal names it" \
    "$(grep '^BindShortcuts ' "$S/portal.txt")" "BindShortcuts known prompt CTRL+ALT+j"
  keys ctrl+alt+j
  wait_prompt 2 && miss "the X11 combination opened the prompt" || pass "no X11 grab"
  portal_press other
  wait_prompt 2 && miss "another shortcut's id opened the prompt" || pass "another id is not VEK's"
  portal_press prompt
  wait_prompt 5 || fail "Activated opened no prompt"
  read_prompt
  expect_eq "on request: live at once" "$(val answer.enabled)/$(val 'Log this.enabled')" "1/1"
  keys Escape
  wait_no_prompt 5 || fail "Esc did not close the prompt"
  vek_alive && pass "vek runs on" || miss "vek ended"
}
