# The StatusNotifierItem host comes up after the program, as when
# autostart beats the panel: the program carries its run on in a new image
# of the same process that reaches the host; no quit marker, no prompt.
scenario() {
  local t item
  t=$(now)
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$((t - 60))" "$((t - 60))" >"$INI"
  vek_start
  # The start has looked for a tray once the core has begun (LogFile is
  # written then).
  wait_for "$CHECK_WAIT" grep -q '^LogFile=' "$INI" || fail "the program did not start"
  sni_tray
  wait_for 10 has_sni_item || fail "the late host never got the item"
  item=$(sni_item)
  expect_eq "still the same process" "$(vek_alive && echo yes)" yes
  tr '\0' ' ' <"/proc/$VEK_PID/cmdline" | grep -q -- --continue-run &&
    pass "the run carried on in a new image" || miss "no new image"
  sni_activate "$item"
  wait_prompt 5 || fail "Activate opened no prompt"
  keys alt+s
  vek_wait_exit 5 || fail "Stop did not end the program"
  expect_bytes "no quit marker, nothing logged" "$LOG" ""
  [ -f "$LOG" ] && miss "a log file was made" || pass "no log file"
}
