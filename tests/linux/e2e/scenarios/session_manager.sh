# An X session manager (XSMP) ends the session while a prompt is open: the
# program asks never to be restarted by the session, and the session's Die
# leaves the prompt unanswered, as SIGTERM does: only QuitTime is written,
# so the next start (within the interval) shows the gap with a quit marker.
# Then a Die with no prompt open ends the program too.
sm_start() {  # NAME: its events go to NAME.log
  SM_LOG=$S/$1.log
  bg "$1" "$LE_WORK/xsmp_manager" "$S/$1.address"
  SM_PID=$LE_LAST
  wait_for 10 test -s "$S/$1.address" || fail "the session manager did not start"
  export SESSION_MANAGER=$(cat "$S/$1.address")
}
sm_saw() { grep -qx "$1" "$SM_LOG"; }
sm_count() { grep -cx "$1" "$SM_LOG"; }
prompt_live() { read_prompt 2 && [ "$(val 'Stop.enabled')" = 1 ]; }

scenario() {
  [ -x "$LE_WORK/xsmp_manager" ] || fail "xsmp_manager was not built (libsm-dev)"
  x11_tray
  local t0 t1 t2 t3
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nLastCheck=1000\r\n' >"$INI"
  sm_start sm1
  t0=$(now)
  vek_start
  wait_prompt 10 || fail "no prompt at the first start"
  wait_for 10 sm_saw "save-yourself-done success=1" || fail "vek did not answer the first save"
  sm_saw "property RestartStyleHint 3" && pass "first save: restart never" ||
    miss "restart hint at the first save: $(grep RestartStyleHint "$SM_LOG")"

  kill -USR1 "$SM_PID"  # the user logs out
  wait_for 10 sm_saw die || fail "the session manager sent no Die"
  vek_wait_exit 10 || fail "vek did not end at the session's Die"
  t1=$(now)
  expect_eq "restart never at the shutdown's save too" "$(sm_count 'property RestartStyleHint 3')" 2
  expect_eq "LastCheck kept: the prompt was not answered" "$(mark LastCheck)" 1000
  expect_mark QuitTime "$t0" "$t1"
  expect_bytes "nothing logged" "$LOG" ""

  # Logged in again, within the interval: the gap has its marker.
  local quit
  quit=$(mark QuitTime)
  sm_start sm2
  vek_start
  wait_prompt 10 || fail "no prompt after logging in again"
  expect_bytes "quit marker for the time away" "$LOG" "$(stamp "$quit")"$'\t-quit-\r\n\r\n'
  wait_for 10 prompt_live || fail "the prompt did not come alive"
  keys alt+d
  wait_no_prompt 5 || fail "Alt+D did not close the prompt"
  t2=$(now)
  wait_for 10 sm_saw "save-yourself-done success=1" || fail "vek did not answer the first save"
  kill -USR1 "$SM_PID"
  wait_for 10 sm_saw die || fail "the session manager sent no Die"
  vek_wait_exit 10 || fail "vek did not end at a Die with no prompt open"
  t3=$(now)
  expect_mark LastCheck "$t1" "$t2"
  expect_mark QuitTime "$t2" "$t3"
}
