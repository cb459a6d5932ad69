# Away by the X server's idle time, on the test copy (a tick of a second,
# a minute of AwayMinutes lasting 3 s): started with nobody at the keys and
# the interval run out, it does not ask; input asks at once, the prompt
# saying since when and how long, and its answer follows an "-away-"
# marker stamped at the last input. Again in German with "Ich war nicht
# weg": then only the answer is written. Away again after the answer and
# back before the interval has run out: no prompt, the away marker and a
# back marker stamped at the return. Screenshots prompt-away-en.png and
# prompt-away-de.png.
away_run() {  # LOCALE: one start with nobody there, then input
  local old
  old=$(($(now) - 7200))
  mkdir -p "$(dirname "$INI")"
  sed -i "s/^LastCheck=.*\r\$/LastCheck=$old\r/; s/^QuitTime=.*\r\$/QuitTime=0\r/" "$INI"
  wait_for 20 idle_at_least 3500 || fail "the display's idle time did not grow: $(idle_ms)"
  LAST_INPUT_MAX=$(( $(now) - 3 ))
  vek_start_tick 1000 VEK_TEST_MINUTE_MS=3000 LC_ALL="$1"
  wait_for 10 sh -c "grep -q '^LogFile=' '$INI'" || fail "the program did not start its run"
  wait_prompt 3 && fail "a prompt opened for nobody" || pass "no prompt while nobody is there"
  RETURN_AT=$(now)
  xdotool mousemove 200 200 mousemove 210 210
  wait_prompt 5 || fail "no prompt within seconds of the return"
}

scenario() {
  local b a
  x11_tray
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nMinutes=60\r\nAwayMinutes=1\r\nLastCheck=0\r\nQuitTime=0\r\n' >"$INI"
  b=$(now)
  away_run C.UTF-8
  read_prompt
  expect_eq "the away line" "$(val away)" "Away since $(date -d "@$LAST_INPUT_MAX" +%H:%M) (0:00)"
  [[ $(val away) == "Away since "* ]] || miss "no away line"
  expect_eq "the check box" "$(val check)" "I was not away"
  expect_eq "not checked" "$(val check.checked)" 0
  expect_eq "the question below it" "$(val question)" "What are you doing now?"
  wait_prompt_live
  screenshot prompt-away-en
  keys alt+w
  type_text "Lunch"
  keys Return
  wait_no_prompt 5 || fail "Enter did not close the prompt"
  a=$(now)
  expect_log2 "the away marker at the last input, then the answer" "$LOG" "$((b - 20))" "$LAST_INPUT_MAX" \
    "$RETURN_AT" "$a" $'@A@\t-away-\r\n\r\n@B@\tLunch\r\n'

  # Away again (three seconds of the test's minute, seen at a tick), back
  # within the interval.
  local before r
  before=$(cat "$LOG"; printf x)
  wait_for 20 idle_at_least 5000 || fail "the display's idle time did not grow: $(idle_ms)"
  r=$(now)
  xdotool mousemove 300 300 mousemove 310 310
  expect_log2 "back within the interval: the away marker, then a back marker" "$LOG" "$RETURN_AT" "$a" \
    "$r" "$((r + 2))" "${before%x}"$'@A@\t-away-\r\n\r\n@B@\t-back-\r\n\r\n'
  wait_prompt 2 && miss "a prompt on a return within the interval" || pass "no prompt on the return"
  vek_second
  wait_prompt 5 || fail "the second start opened no prompt"
  keys alt+s
  vek_wait_exit 5 || fail "Stop did not end the program"

  before=$(cat "$LOG"; printf x)
  away_run de_DE.UTF-8
  read_prompt
  [[ $(val away) == "Abwesend seit "*" (0:00)" ]] && pass "the German away line: $(val away)" ||
    miss "the German away line: '$(val away)'"
  expect_eq "the German check box" "$(val check)" "Ich war nicht weg"
  wait_prompt_live
  keys alt+n
  expect_prompt "Alt+N checks it" 1 check.checked
  screenshot prompt-away-de
  keys alt+w
  type_text "Telefon"
  keys Return
  wait_no_prompt 5 || fail "Enter did not close the prompt"
  a=$(now)
  expect_log "only the answer after \"Ich war nicht weg\"" "$LOG" "$RETURN_AT" "$a" \
    "${before%x}"$'@STAMP@\tTelefon\r\n'
}
