# Working hours on the test copy (its 5 s tick), the interval run out: outside
# "WorkHours" the paused stopwatch, a "-paused-" marker from the start of the
# run after the quit marker, and no automatic prompt over two ticks; a click
# still asks. Inside them the first tick asks by itself.
E2E_TIME_LIMIT=180

hour() { printf '%02d:00' $(((10#$(TZ=$E2E_TZ date +%H) + $1) % 24)); }

scenario() {
  local lc t0 t1
  use_short_tick
  lc=$(($(now) - 7200))
  ini_vek 0 60 "$lc" "$lc" 'LogFile=C:\vek\VEK.LOG' 'AwayMinutes=0' "WorkHours=$(hour 2)-$(hour 3)"
  t0=$(now)
  vek_start </dev/null
  drv <<'END'
wait-window main VekWindow VEK 30000
wait-tray tray paused 10000
END
  t1=$(($(now) + 1))
  expect_eq "paused stopwatch outside the working hours" "$(val tray)" paused
  log_expect "quit $lc" "paused $t0 $t1"
  drv <<END
sleep $(((2 * E2E_TICK + 2) * 1000))
prompts n
END
  expect_eq "no automatic prompt outside the working hours" "$(val n)" 0
  drv <<'END'
click-tray
wait-prompt p 10000
prompt p
END
  expect_eq "a click outside the working hours asks" "$(val p)" 1
  expect_live p 1 "at once after a click"
  drv <<'END'
click-ctl 3
wait-no-prompt gone 5000
END
  vek_wait_exit 30
  expect_eq "Stop ends with 0" "$VEK_RC" 0

  # Inside the working hours (one hour either side of now): the interval
  # has run out, so the first tick asks.
  lc=$(($(now) - 7200))
  ini_vek 0 60 "$lc" "$lc" 'LogFile=C:\vek\VEK.LOG' 'AwayMinutes=0' "WorkHours=$(hour 23)-$(hour 1)"
  vek_start </dev/null
  drv <<END
wait-window main VekWindow VEK 30000
wait-prompt p $(((2 * E2E_TICK + 10) * 1000))
wait-enabled live 10000
click-ctl 3
wait-no-prompt gone 5000
END
  expect_eq "the first tick inside the working hours asks" "$(val p)" 1
  vek_wait_exit 30
  expect_eq "Stop ends with 0" "$VEK_RC" 0
}
