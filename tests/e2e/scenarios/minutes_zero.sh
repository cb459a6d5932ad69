# "Minutes" = 0: every start writes a quit marker and prompts at once, and
# the next prompt comes with the next minute tick after the last one
# closed. "Silent" is read afresh at each beep: silent at first, then set
# to 0 in the file while the program runs, and the tick's prompt beeps.
# The test copy's short tick stands in for the minute.
E2E_TIME_LIMIT=240
scenario() {
  local quit=1733011200  # Sun Dec 01 01:00:00 2024 in CET
  use_short_tick
  ini_vek 1 0 $((quit - 60)) "$quit" 'LogFile=C:\vek\VEK.LOG'
  drv_bg watch <<'END'
wait-prompt p 30000
prompt p
wait-enabled live 10000
END
  vek_start
  drv_join watch
  expect_eq "prompt at once" "$(val p)" 1
  expect_live p 0 "in an automatic prompt"
  log_expect "quit $quit"
  expect_bells "silent: no beeps" 0

  drv <<'END'
clock before
click-ctl 2
wait-no-prompt gone 5000
clock closed
END
  local closed
  closed=$(secs "$(val closed)")
  # The edit only once the program has written the marks of that prompt,
  # or its own writes could put the old value back.
  wait_marks "$(secs "$(val before)")"
  sed -i 's/^Silent=1\r$/Silent=0\r/' "$INI"
  expect_eq "Silent edited while running" "$(ini_get VEK Silent)" 0
  bells_mark

  drv <<END
wait-prompt p $(((E2E_TICK + 30) * 1000))
clock seen
prompt p
wait-enabled live 10000
END
  local seen
  seen=$(secs "$(val seen)")
  expect_range "next prompt a tick after the last closed (s)" $((seen - closed)) $((E2E_TICK - 1)) $((E2E_TICK + 10))
  expect_live p 0 "when the tick's prompt opens"
  expect_bells "beeps once Silent is 0 (opening, coming alive)" 2
  prompt_stop
  expect_eq "exit code after Stop" "$VEK_RC" 0
  log_expect "quit $quit"
}
