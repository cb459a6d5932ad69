# Lock and sleep, as the system tells the program's window (the driver
# posts WM_WTSSESSION_CHANGE and WM_POWERBROADCAST; Wine itself neither
# locks nor sleeps): while locked or asleep no prompt comes although the
# interval runs out; unlock and wake bring the returning prompt at once.
# "I was not away" there leaves only the answer in the log; after the sleep
# the log has the away marker, stamped with the moment of the sleep, before
# the answer (the most recent one, which the prompt offers). The program
# runs under a German locale: the returning prompt speaks German
# (returning-de.png). A lock and unlock before the interval has run out ask
# nothing: the away marker, then a back marker stamped at the unlock.
E2E_TIME_LIMIT=240
WM_WTSSESSION_CHANGE=0x2B1 WTS_SESSION_LOCK=7 WTS_SESSION_UNLOCK=8
WM_POWERBROADCAST=0x218 PBT_APMSUSPEND=4 PBT_APMRESUMESUSPEND=7

# Waits until the interval that began at LASTCHECK (one minute) has run out
# and two ticks more have passed: the moment a prompt would have come.
past_interval() {  # LASTCHECK
  local left=$(($1 + 60 + 2 * E2E_TICK + 2 - $(now)))
  ((left > 0)) && drv <<END
sleep $((left * 1000))
END
  drv <<'END'
prompts n
END
}

clock_past() { (($(now) > $1)); }  # MOMENT

answer() {  # TEXT [CHECK]: types TEXT in the returning prompt ("-": keeps
           # the most recent answer it shows), "Log this"
  local typing=""
  [ "$1" != - ] && typing="char $1"$'\n'"wait-text typed 1003 3000 $1"
  drv <<END
wait-prompt p 10000
prompt p
wait-enabled live 10000
${2:+click-ctl 1005}
$typing
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
END
}

scenario() {
  local lc t0 b0 a0 b1 a1 s0 s1
  use_short_tick
  t0=$(now)
  lc=$((t0 - 60 + 15))
  ini_vek 0 1 "$lc" "$lc" 'LogFile=C:\vek\VEK.LOG'
  vek_start_idle LC_ALL=de_DE.UTF-8 <<END
post-main $WM_WTSSESSION_CHANGE $WTS_SESSION_LOCK
END
  past_interval "$lc"
  expect_eq "no prompt while locked" "$(val n)" 0

  drv <<END
post-main $WM_WTSSESSION_CHANGE $WTS_SESSION_UNLOCK
wait-prompt p $(((E2E_TICK - 1) * 1000))
prompt p
END
  expect_eq "unlock: the returning prompt" "$(val p.ctl.1004.visible)" 1
  local line
  line=$(val p.ctl.1004.text)
  [[ $line =~ ^Abwesend\ seit\ [0-9][0-9]:[0-9][0-9]\ \(0:0[0-9]\)$ ]] && pass "German away line: $line" ||
    miss "German away line: got '$line'"
  expect_eq "German check box" "$(val p.ctl.1005.text)" "Ich war &nicht weg"
  expect_prompt_texts p de
  shot returning-de "$(val p.rect)"
  answer Phone 1
  close_moments b0 a0
  log_expect "answer $b0 $a0 Phone"
  pass "I was not away: no away marker"

  s0=$(now)
  drv <<END
post-main $WM_POWERBROADCAST $PBT_APMSUSPEND
END
  s1=$(($(now) + 1))
  past_interval "$b0"
  expect_eq "no prompt while asleep" "$(val n)" 0
  drv <<END
post-main $WM_POWERBROADCAST $PBT_APMRESUMESUSPEND
wait-prompt p $(((E2E_TICK - 1) * 1000))
prompt p
END
  expect_eq "wake: the returning prompt" "$(val p.ctl.1004.visible)" 1
  answer -
  close_moments b1 a1
  log_expect "answer $b0 $a0 Phone" "away $s0 $s1" "answer $b1 $a1 Phone"

  # Locked and back within the interval: no prompt, and the log has the
  # away marker and a back marker stamped at the unlock.
  local l0 l1 u0 u1
  l0=$(now)
  drv <<END
post-main $WM_WTSSESSION_CHANGE $WTS_SESSION_LOCK
END
  l1=$(($(now) + 1))
  # The unlock a second later than the lock can be stamped, so the away
  # stretch covers something.
  wait_until 5 clock_past "$l1"
  u0=$(now)
  drv <<END
post-main $WM_WTSSESSION_CHANGE $WTS_SESSION_UNLOCK
END
  u1=$(($(now) + 1))
  log_expect "answer $b0 $a0 Phone" "away $s0 $s1" "answer $b1 $a1 Phone" "away $l0 $l1" "back $u0 $u1"
  drv <<'END'
prompts n
END
  expect_eq "back within the interval: no prompt" "$(val n)" 0
  ((u1 < a1 + 60)) && pass "the unlock came within the interval" || miss "the unlock came too late: $((u1 - a1)) s"
  vek_alive && pass "keeps running" || miss "ended"
}
