# The hotkey through the desktop portal's global shortcuts (played on the
# session bus, portal.py), as on a desktop without X11: the test copy with
# VEK_TEST_NO_X11_GRAB=1 takes no key grab. VEK opens a session, proposes
# Hotkey=Ctrl+Alt+J as the portal names it, and the shortcut's Activated
# opens the prompt; the combination on the X display does not. An edited
# Hotkey takes effect without a restart: the session is closed and a new
# one binds the new combination. When the portal's user refuses it (the
# BindShortcuts response 1, cancelled), a notice tells so once and VEK runs
# on without a hotkey.
portal_refuse() {  # RESPONSE: the portal's answer to the next BindShortcuts
  dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.vek.test.FakePortal.Refuse "uint32:$1" >/dev/null ||
    miss "portal Refuse failed"
}

scenario() {
  notification_server
  fake_portal
  x11_tray
  local t
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nHotkey=ctrl + alt + j\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  vek_start_tick 2000 VEK_TEST_NO_X11_GRAB=1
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

  local session="/org/freedesktop/portal/desktop/session/"
  sed -i 's/^Hotkey=.*\r$/Hotkey=Ctrl+Alt+K\r/' "$INI"
  wait_for 10 grep -q '^BindShortcuts .* CTRL+ALT+k$' "$S/portal.txt" ||
    fail "the edited hotkey was not bound: $(tr '\n' ' ' <"$S/portal.txt")"
  expect_eq "the old session closed, a new one binds the new combination" \
    "$(grep -v '^ready$\|^Activated ' "$S/portal.txt" | sed 's|/session/[^/]*/|/session/X/|')" \
    "CreateSession ${session}X/vek1"$'\n'"BindShortcuts known prompt CTRL+ALT+j"$'\n'"Close ${session}X/vek1"$'\n'"CreateSession ${session}X/vek2"$'\n'"BindShortcuts known prompt CTRL+ALT+k"
  portal_press prompt
  wait_prompt 5 || fail "the new binding opened no prompt"
  expect_eq "only the open session is pressed" "$(grep -c '^Activated prompt$' "$S/portal.txt")" 2
  keys Escape
  wait_no_prompt 5 || fail "Esc did not close the prompt"

  portal_refuse 1
  sed -i 's/^Hotkey=.*\r$/Hotkey=Ctrl+Alt+L\r/' "$INI"
  wait_for 10 test -s "$S/notifications.txt" || fail "no notice of the refused hotkey"
  expect_bytes "the notice" "$S/notifications.txt" \
    "VEK"$'\t'"vek"$'\t'"VEK cannot use its hotkey"$'\t'"The desktop did not allow Ctrl+Alt+L as VEK's hotkey. VEK runs on without a hotkey; choose another combination in the settings (Hotkey=).\\n$INI"$'\t'"1"$'\t'"vek"$'\n'
  wait_for 10 grep -q '^Close .*/vek3$' "$S/portal.txt" && pass "the refused session is closed" ||
    miss "the refused session stays open: $(tr '\n' ' ' <"$S/portal.txt")"
  portal_press prompt
  wait_prompt 2 && miss "a refused shortcut opened the prompt" || pass "nothing bound after the refusal"
  vek_second
  wait_prompt 5 || fail "the second start opened no prompt"
  keys Escape
  wait_no_prompt 5 || fail "Esc did not close the prompt"
  expect_eq "told once" "$(wc -l <"$S/notifications.txt")" 1
  vek_alive && pass "vek runs on" || miss "vek ended"
}
