# Away by GNOME's idle monitor (played on the session bus, idlemon.py), as
# on a desktop without X11: the test copy with VEK_TEST_NO_XSS=1 leaves the
# X server's idle time unread. Started with the last input long ago and
# the interval run out, it does not ask, and waits for the monitor's
# user-active watch; the watch firing asks at once, the prompt saying
# since when, and its answer follows an "-away-" marker stamped at the
# last input. Away again and back before the interval has run out: no
# prompt, the away marker and a back marker stamped at the return.
active_watches_at_least() { (($(grep -c '^AddUserActiveWatch ' "$S/idlemon.txt") >= $1)); }  # N

scenario() {
  local b s0 s1 r a since
  fake_idle_monitor
  x11_tray
  mkdir -p "$(dirname "$INI")"
  b=$(now)
  printf '[VEK]\r\nMinutes=60\r\nAwayMinutes=1\r\nLastCheck=%s\r\nQuitTime=0\r\n' "$((b - 7200))" >"$INI"
  s0=$(now); idlemon SetIdle uint32:5000; s1=$(now)
  vek_start_tick 1000 VEK_TEST_MINUTE_MS=3000 VEK_TEST_NO_XSS=1
  wait_for 10 grep -qx GetIdletime "$S/idlemon.txt" || fail "vek did not ask the idle monitor"
  wait_for 10 grep -q '^AddUserActiveWatch ' "$S/idlemon.txt" ||
    fail "no user-active watch while away: $(tr '\n' ' ' <"$S/idlemon.txt")"
  pass "away by the monitor: a user-active watch"
  wait_prompt 3 && fail "a prompt opened for nobody" || pass "no prompt while nobody is there"
  # Input on the X display is not what counts here.
  xdotool mousemove 200 200 mousemove 210 210
  wait_prompt 2 && fail "a prompt opened on X11 input with the X idle time unread" ||
    pass "X11 input unheard"

  r=$(now); idlemon Input
  wait_prompt 5 || fail "no prompt at once on the watch firing"
  read_prompt
  since=$(val away)
  [[ $since == "Away since $(date -d "@$((s0 - 6))" +%H:%M) (0:00)" ||
     $since == "Away since $(date -d "@$((s1 - 4))" +%H:%M) (0:00)" ]] &&
    pass "the away line: $since" || miss "the away line: '$since'"
  expect_eq "the check box" "$(val check)" "I was not away"
  wait_prompt_live
  keys alt+w
  type_text "Lunch"
  keys Return
  wait_no_prompt 5 || fail "Enter did not close the prompt"
  a=$(now)
  expect_log2 "the away marker at the last input, then the answer" "$LOG" "$((s0 - 6))" "$((s1 - 4))" \
    "$r" "$a" $'@A@\t-away-\r\n\r\n@B@\tLunch\r\n'

  # No input since the watch fired: away again, seen at a tick (a second
  # user-active watch); the watch firing now is a return within the interval.
  local before r2
  before=$(cat "$LOG"; printf x)
  wait_for 20 active_watches_at_least 2 ||
    fail "no second user-active watch: $(tr '\n' ' ' <"$S/idlemon.txt")"
  r2=$(now); idlemon Input
  expect_log2 "back within the interval: the away marker, then a back marker" "$LOG" "$r" "$a" \
    "$r2" "$((r2 + 2))" "${before%x}"$'@A@\t-away-\r\n\r\n@B@\t-back-\r\n\r\n'
  wait_prompt 2 && miss "a prompt on a return within the interval" || pass "no prompt on the return"
  vek_second
  wait_prompt 5 || fail "the second start opened no prompt"
  keys alt+s
  vek_wait_exit 5 || fail "Stop did not end the program"
}
