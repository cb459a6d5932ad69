# Working hours on the test copy (a tick of a second), the interval run out
# each time: outside "WorkHours" no automatic prompt over several ticks, a
# "-paused-" marker from the start of the run, the paused icon; a click
# still asks. Inside them the first tick asks. A "WorkDays" VEK cannot read
# is told once by the notice and every day is a working day.
hour() { printf '%02d:00' $(((10#$(date +%H) + $1) % 24)); }

scenario() {
  notification_server
  x11_tray
  local b a
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nAwayMinutes=0\r\nWorkHours=%s-%s\r\nLastCheck=%s\r\nQuitTime=0\r\n' \
    "$(hour 2)" "$(hour 3)" "$(($(now) - 7200))" >"$INI"
  b=$(now)
  vek_start_tick 1000
  wait_for 10 has_x11_icon || fail "the icon did not dock"
  wait_for 10 test -s "$LOG" || fail "no log record outside the working hours"
  a=$(now)
  expect_log "a pause marker from the start of the run" "$LOG" "$b" "$a" $'@STAMP@\t-paused-\r\n\r\n'
  wait_prompt 3 && miss "a prompt outside the working hours" || pass "no automatic prompt outside the working hours"
  click_x11_icon
  wait_prompt 5 || fail "a click outside the working hours opened no prompt"
  keys Escape
  wait_no_prompt 5 || fail "Esc did not close the prompt"
  vek_second
  wait_prompt 5 || fail "the second start opened no prompt"
  keys alt+s
  vek_wait_exit 5 || fail "Stop did not end the program"
  [ ! -s "$S/notifications.txt" ] && pass "readable hours: no notice" || miss "a notice for readable hours"

  sed -i "s/^LastCheck=.*\r\$/LastCheck=$(($(now) - 7200))\r/; s/^QuitTime=.*\r\$/QuitTime=0\r/" "$INI"
  sed -i "s/^WorkHours=.*\r\$/WorkHours=$(hour 23)-$(hour 1)\r\nWorkDays=Mo-Fx\r/" "$INI"
  vek_start_tick 1000
  wait_prompt 10 || fail "no prompt inside the working hours"
  wait_for 10 test -s "$S/notifications.txt" || fail "no notice of the unreadable WorkDays"
  # As plain text in the server's markup.
  expect_bytes "the notice" "$S/notifications.txt" \
    "VEK"$'\t'"vek"$'\t'"VEK cannot use a setting"$'\t'"&quot;WorkDays=Mo-Fx&quot; names no days VEK can read (such as Mon-Fri). VEK asks on every day until it is corrected.\\n$INI"$'\t'"1"$'\t'"vek"$'\n'
  wait_prompt_live
  keys alt+s
  vek_wait_exit 5 || fail "Stop did not end the program"
}
