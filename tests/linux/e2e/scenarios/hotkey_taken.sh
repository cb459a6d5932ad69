# A hotkey another program holds (grabkey, a small X client, grabs
# Ctrl+Alt+J first): told once by the notice, in English and German, and
# VEK runs on without it (the icon still opens the prompt; the key stays
# the other program's). A "Hotkey" VEK cannot read is told the same way.
scenario() {
  notification_server
  x11_tray
  [ -x "$LE_WORK/grabkey" ] || fail "no grabkey helper"
  bg grabkey "$LE_WORK/grabkey" j 12
  wait_for 10 grep -qx ready "$S/grabkey.log" || fail "grabkey did not take the key"
  local t
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nHotkey=Ctrl+Alt+J\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  vek_start
  wait_for 10 test -s "$S/notifications.txt" || fail "no notice of the taken hotkey"
  expect_bytes "the notice" "$S/notifications.txt" \
    "VEK"$'\t'"vek"$'\t'"VEK cannot use its hotkey"$'\t'"Another program holds Ctrl+Alt+J. VEK runs on without a hotkey; choose another combination in the settings (Hotkey=).\\n$INI"$'\t'"1"$'\t'"vek"$'\n'
  keys ctrl+alt+j
  wait_for 5 grep -qx pressed "$S/grabkey.log" && pass "the key stays the other program's" ||
    miss "the other program did not get the key"
  [ -z "$(prompt_window)" ] && pass "no prompt from the taken key" || miss "a prompt from the taken key"
  wait_for 10 has_x11_icon || fail "the icon did not dock"
  click_x11_icon
  wait_prompt 5 || fail "a click on the icon opened no prompt"
  keys Escape
  wait_no_prompt 5 || fail "Esc did not close the prompt"
  vek_second
  wait_prompt 5 || fail "the second start opened no prompt"
  keys alt+s
  vek_wait_exit 5 || fail "Stop did not end the program"
  expect_eq "told once" "$(wc -l <"$S/notifications.txt")" 1

  : >"$S/notifications.txt"
  sed -i 's/^Hotkey=.*\r$/Hotkey=Strg+Q+W\r/' "$INI"
  vek_start LC_ALL=de_DE.UTF-8
  wait_for 10 test -s "$S/notifications.txt" || fail "no notice of the unreadable hotkey"
  expect_bytes "the German notice" "$S/notifications.txt" \
    "VEK"$'\t'"vek"$'\t'"VEK kann eine Einstellung nicht nutzen"$'\t'"„Hotkey=Strg+Q+W“ nennt keine Tastenkombination, die VEK nutzen kann (etwa Ctrl+Alt+Space). VEK läuft ohne Tastenkürzel weiter.\\n$INI"$'\t'"1"$'\t'"vek"$'\n'
  vek_second
  wait_prompt 5 || fail "the second start opened no prompt"
  keys alt+b
  vek_wait_exit 5 || fail "Beenden did not end the program"
}
