# The pause from the tray menu: "Pause for 30 minutes" (its letter 3) shows
# the paused stopwatch (screenshot paused-en.png), the tooltip says until
# when, "PausedUntil" holds the end, the log a pause marker, and no
# automatic prompt comes although the interval runs out (the test copy's
# 5 s tick). The pause survives a restart (under a German locale: the
# tooltip in German, paused-de.png); "Weiter" (its letter R) resumes: the
# normal icon, PausedUntil 0, and the next tick asks.
E2E_TIME_LIMIT=240

menu_pick() {  # KEY...: opens the menu, presses the keys, waits for it to close
  drv <<END
right-click-tray
wait-menu m 10000
key $*
wait-no-menu gone 10000
END
}

hours_minutes() { TZ=$E2E_TZ date -d "@$1" +%H:%M; }

scenario() {
  local lc t0 t1 until q r0 r1 ahead=10
  use_short_tick
  t0=$(now)
  lc=$((t0 - 60 + ahead))
  ini_vek 0 1 "$lc" "$lc" 'LogFile=C:\vek\VEK.LOG'
  vek_start_idle </dev/null

  t0=$(now)
  menu_pick 33
  drv <<'END'
wait-tray tray paused 10000
END
  t1=$(($(now) + 1))
  expect_eq "paused stopwatch" "$(val tray)" paused
  shot paused-en "$(val tray.slot)"
  ini_expect "[VEK]" "Silent=0" "Minutes=1" "LastCheck=$lc" "QuitTime=@$lc-$((t1 + 200))" \
    'LogFile=C:\vek\VEK.LOG' "PausedUntil=@$((t0 + 1800))-$((t1 + 1800))"
  until=$(ini_get VEK PausedUntil)
  log_expect "paused $t0 $t1"
  drv <<'END'
tray-tip tip
END
  expect_eq "tooltip says until when" "$(val tip)" "VEK: paused until $(hours_minutes "$until")"

  # The interval runs out: the ticks after it ask nothing.
  drv <<END
sleep $(((ahead + 2 * E2E_TICK + 2) * 1000))
prompts n
tray tray
END
  expect_eq "no automatic prompt while paused" "$(val n)" 0
  expect_eq "still the paused stopwatch" "$(val tray)" paused

  menu_pick Q
  vek_wait_exit 10
  expect_eq "Quit ends with 0" "$VEK_RC" 0
  q=$(ini_get VEK QuitTime)

  # A restart: the pause goes on, and the log's latest record is its marker.
  r0=$(now)
  vek_start LC_ALL=de_DE.UTF-8
  drv <<'END'
wait-window main VekWindow VEK 30000
wait-tray tray paused 10000
END
  r1=$(($(now) + 1))
  shot paused-de "$(val tray.slot)"
  expect_ini "the pause survives a restart" VEK PausedUntil "$until"
  log_expect "paused $t0 $t1" "quit $q" "paused $r0 $r1"
  drv <<'END'
tray-tip tip
prompts n
END
  expect_eq "German tooltip" "$(val tip)" "VEK: Pause bis $(hours_minutes "$until")"
  expect_eq "no prompt at the restart while paused" "$(val n)" 0

  menu_pick R
  drv <<END
wait-tray tray normal 10000
wait-prompt p $(((E2E_TICK + 10) * 1000))
wait-enabled live 10000
END
  expect_eq "Weiter: the normal stopwatch" "$(val tray)" normal
  pass "the next tick asks"
  expect_ini "Weiter writes PausedUntil=0" VEK PausedUntil 0
  prompt_stop
  expect_eq "exit code after Stop" "$VEK_RC" 0
}
