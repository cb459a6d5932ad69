# Restart after a long break: the quit marker with the previous run's last
# moment (a summer date, so the stamp is in CEST) and its empty line, then
# the automatic prompt at once. A tray click and a second start during its
# disabled phase change nothing. A "Silent" of letters reads as 0 (beeps
# on) and is left as it is.
scenario() {
  local quit=1719796447  # Mon Jul 01 03:14:07 2024 in CEST
  ini_vek beep 60 $((quit - 1800)) "$quit" 'LogFile=C:\vek\VEK.LOG'
  # The tray click comes from the driver that saw the prompt, so it falls
  # inside the 1.5 s guard unless the machine stalls.
  drv_bg watch <<'END'
wait-prompt p 30000
prompt p
click-tray
sleep 300
prompt q
END
  vek_start
  drv_join watch
  expect_eq "prompt opens at once" "$(val p)" 1
  expect_live p 0 "in an automatic prompt"
  log_expect "quit $quit"

  local hwnd=$(val p.hwnd)
  expect_eq "a tray click leaves the prompt as it was" "$(val q.hwnd)" "$hwnd"
  # The guard may have begun a little before the window showed; 1,200 ms
  # after the driver saw it the controls must still be off.
  if (($(val q.age) < 1200)); then
    expect_eq "a tray click does not enable the controls" "$(val q.ctl.1.enabled)" 0
  else
    say "skip: a tray click does not enable the controls (the query came $(val q.age) ms after the prompt, past the guard)"
  fi
  vek_second
  expect_eq "second start exits with 0" "$SECOND_RC" 0
  drv <<'END'
sleep 300
prompts n
prompt r
wait-enabled live 10000
END
  expect_eq "one prompt after a second start" "$(val n)" 1
  expect_eq "same prompt after a second start" "$(val r.hwnd)" "$hwnd"

  drv <<'END'
clock before
click-ctl 2
wait-no-prompt gone 5000
clock after
END
  local b a
  close_moments b a
  log_expect "quit $quit"
  expect_bells "a Silent of letters reads as 0: beeps at opening and coming alive" 2
  ini_expect "[VEK]" "Silent=beep" "Minutes=60" "LastCheck=@$b-$a" "QuitTime=@$b-$a" 'LogFile=C:\vek\VEK.LOG'
}
