# "Don't log this" (a real click) and Esc: nothing is logged, the recent
# answers stay, the time marks are written, the program goes on. A gap in
# the recent answers ends the list.
scenario() {
  ini_vek 0 60 1000000000 0 "[Latest]" "Job0=Reading" "Job2=Hidden"
  vek_start
  drv <<'END'
wait-prompt p 30000
prompt p
wait-enabled live 10000
clock before
click-ctl 2
wait-no-prompt gone 5000
clock after
wait-tray tray normal 5000
END
  local b a
  close_moments b a
  expect_eq "a gap after Job0 ends the list" "$(val p.combo.count)" 1
  # The marks come last after a prompt: once they are there, so would a log.
  ini_expect "[VEK]" "Silent=0" "Minutes=60" "LastCheck=@$b-$a" "QuitTime=@$b-$a" 'LogFile=C:\vek\VEK.LOG' \
    "[Latest]" "Job0=Reading" "Job2=Hidden"
  expect_no_log
  vek_alive && pass "keeps running" || miss "ended"

  # Esc acts as "Don't log this" once the controls are alive.
  drv <<'END'
click-tray
wait-prompt p 10000
prompt p
clock before
key ESCAPE
wait-no-prompt gone 5000
clock after
wait-tray tray normal 5000
END
  close_moments b a
  expect_eq "field focused in a prompt asked for" "$(val p.focus)" 1003
  ini_expect "[VEK]" "Silent=0" "Minutes=60" "LastCheck=@$b-$a" "QuitTime=@$b-$a" 'LogFile=C:\vek\VEK.LOG' \
    "[Latest]" "Job0=Reading" "Job2=Hidden"
  expect_no_log
}
