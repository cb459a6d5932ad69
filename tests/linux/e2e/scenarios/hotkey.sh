# The hotkey as an X11 key grab: with Hotkey=Ctrl+Alt+J the combination
# opens the prompt from anywhere (on request: live at once), also with
# NumLock and with CapsLock on; the key alone types as before. An edited
# Hotkey takes effect at the next tick without a restart: the new key opens
# the prompt, the old one no longer does.
hotkey_opens() { keys "$1"; wait_prompt 1; }

scenario() {
  x11_tray
  local t
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nHotkey=ctrl + alt + j\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  vek_start_tick 2000
  wait_for 10 has_x11_icon || fail "the icon did not dock"
  wait_for 10 hotkey_opens ctrl+alt+j || fail "Ctrl+Alt+J opened no prompt"
  read_prompt
  expect_eq "on request: live at once" "$(val answer.enabled)/$(val 'Log this.enabled')" "1/1"
  expect_eq "the field has the focus" "$(val focus)" answer
  keys Escape
  wait_no_prompt 5 || fail "Esc did not close the prompt"
  local lock
  for lock in Num_Lock Caps_Lock; do
    keys "$lock"
    wait_for 10 hotkey_opens ctrl+alt+j && pass "the hotkey with $lock on" || miss "no prompt with $lock on"
    keys Escape
    wait_no_prompt 5 || fail "Esc did not close the prompt"
    keys "$lock"
  done
  keys alt+j
  wait_prompt 1 && miss "Alt+J alone opened the prompt" || pass "Alt+J alone is no hotkey"

  sed -i 's/^Hotkey=.*\r$/Hotkey=Ctrl+Alt+K\r/' "$INI"
  wait_for 10 hotkey_opens ctrl+alt+k && pass "the edited hotkey opens the prompt" ||
    fail "Ctrl+Alt+K opened no prompt after the edit"
  keys Escape
  wait_no_prompt 5 || fail "Esc did not close the prompt"
  hotkey_opens ctrl+alt+j && miss "the old hotkey still opens the prompt" || pass "the old hotkey is let go"
  vek_alive && pass "vek runs on" || miss "vek ended"
}
