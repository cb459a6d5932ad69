# Away by logind (played on a private bus, logind.py): the session's Lock
# and Unlock, its LockedHint, the manager's PrepareForSleep(true/false).
# With the interval not run out, each return writes an "-away-" marker
# stamped when the lock or the sleep began and a "-back-" marker stamped at
# the return, and asks nothing; with it run out, the return asks at once,
# the prompt saying since when.
scenario() {
  fake_logind
  x11_tray
  local t l0 l1 s0 s1 h0 h1 r a u0 u1 w0 w1 first
  t=$(($(now) - 60))
  mkdir -p "$(dirname "$INI")"
  # AwayMinutes=0: input is not watched, so only the session counts.
  printf '[VEK]\r\nMinutes=60\r\nAwayMinutes=0\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  vek_start_tick 1000
  wait_for 10 grep -qx 'GetSession auto' "$S/logind.txt" || fail "vek did not ask logind for its session"
  wait_for 10 has_x11_icon || fail "the icon did not dock"

  l0=$(now); logind Lock; l1=$(now)
  wait_clock_past "$l1"
  u0=$(now); logind Unlock; u1=$(now)
  expect_log2 "lock and unlock: an away marker and a back marker, no prompt" "$LOG" "$l0" "$l1" "$u0" "$u1" \
    $'@A@\t-away-\r\n\r\n@B@\t-back-\r\n\r\n'
  [ -z "$(prompt_window)" ] && pass "no prompt on unlock" || miss "a prompt on unlock"

  first=$(cat "$LOG"; printf x)
  s0=$(now); logind Sleep boolean:true; s1=$(now)
  wait_clock_past "$s1"
  w0=$(now); logind Sleep boolean:false; w1=$(now)
  expect_log2 "sleep and wake: a second away and back" "$LOG" "$s0" "$s1" "$w0" "$w1" \
    "${first%x}"$'@A@\t-away-\r\n\r\n@B@\t-back-\r\n\r\n'

  h0=$(now); logind Hint boolean:true; h1=$(now)
  wait_clock_past "$h1"
  u0=$(now); logind Hint boolean:false; u1=$(now)
  expect_log_shape "LockedHint: a third away and back" \
    $'@\t-away-\r\n\r\n@\t-back-\r\n\r\n@\t-away-\r\n\r\n@\t-back-\r\n\r\n@\t-away-\r\n\r\n@\t-back-\r\n\r\n'
  wait_until 5 stamp_within 4 "$h0" "$h1" && pass "away stamped when the hint came" ||
    miss "the third away marker's stamp: $(tail -4 "$LOG" | head -1)"
  wait_until 5 stamp_within 2 "$u0" "$u1" && pass "back stamped when the hint went" ||
    miss "the third back marker's stamp: $(tail -2 "$LOG" | head -1)"
  [ -z "$(prompt_window)" ] && pass "no prompt on a return before the interval ran out" || miss "a prompt"
  vek_second
  wait_prompt 5 || fail "the second start opened no prompt"
  keys alt+s
  vek_wait_exit 5 || fail "Stop did not end the program"

  # The interval runs out while locked: the unlock asks at once.
  local due
  due=$(($(now) + 10))
  sed -i "s/^LastCheck=.*\r\$/LastCheck=$((due - 3600))\r/; s/^QuitTime=.*\r\$/QuitTime=0\r/" "$INI"
  : >"$S/logind.txt"
  local before
  before=$(cat "$LOG"; printf x)
  vek_start_tick 1000
  wait_for 10 grep -qx 'GetSession auto' "$S/logind.txt" || fail "vek did not ask logind again"
  wait_for 10 has_x11_icon || fail "the icon did not dock again"
  l0=$(now); logind Lock; l1=$(now)
  while ! clock_past "$((due + 1))"; do wait_until 2 clock_past "$((due + 1))"; done
  wait_prompt 2 && fail "a prompt opened while locked" || pass "no prompt while locked"
  logind Unlock
  wait_prompt 5 || fail "no prompt at once on the unlock"
  read_prompt
  expect_eq "the away line" "$(val away)" "Away since $(date -d "@$l0" +%H:%M) (0:00)"
  wait_prompt_live
  keys alt+d
  wait_no_prompt 5 || fail "Alt+D did not close the prompt"
  expect_log "Don't log this still writes the away marker" "$LOG" "$l0" "$l1" \
    "${before%x}"$'@STAMP@\t-away-\r\n\r\n'
}

stamp_within() {  # N FROM TO: the log's N-th line from the end is stamped in [FROM, TO+1]
  local x u
  x=$(tail -"$1" "$LOG" | head -1 | cut -f1)
  shift
  for ((u = $1; u <= $2 + 1; u++)); do [ "$(stamp $u)" = "$x" ] && return 0; done
  return 1
}
