# Away for want of input: with AwayMinutes=1 and no input the program
# counts the user away at a tick (the test copy's 5 s) and asks nothing when
# the interval runs out meanwhile; real input (xdotool, which Wine's
# GetLastInputInfo follows) brings the returning prompt within seconds, not
# at the next tick: "Away since HH:MM (H:MM)" and "I was not away"
# (screenshot returning-en.png). The answer goes into the log after an
# away marker stamped with the last input. Away again and back before the
# interval has run out: no prompt, the away marker and a back marker
# stamped at the return.
E2E_TIME_LIMIT=300

scenario() {
  local lc t0 seen back since line
  use_short_tick
  t0=$(now)
  # The two-minute interval runs out while the user is away (after 60 s).
  lc=$((t0 - 30))
  ini_vek 0 2 "$lc" "$lc" 'LogFile=C:\vek\VEK.LOG' 'AwayMinutes=1'
  vek_start_idle </dev/null

  # Away from about t0 + 60, the interval out at t0 + 90: no prompt then.
  drv <<END
sleep $(((90 + 2 * E2E_TICK + 2 - ($(now) - t0)) * 1000))
prompts n
END
  expect_eq "no prompt while away" "$(val n)" 0

  back=$(now)
  xdotool mousemove 200 200 mousemove 210 220
  drv <<'END'
wait-prompt p 10000
clock seen
prompt p
END
  seen=$(secs "$(val seen)")
  expect_range "the return is seen within seconds (s)" $((seen - back)) 0 $((E2E_TICK - 2))
  expect_eq "the away line shows" "$(val p.ctl.1004.visible)" 1
  expect_eq "the check box shows" "$(val p.ctl.1005.visible)" 1
  expect_eq "its text" "$(val p.ctl.1005.text)" "&I was not away"
  line=$(val p.ctl.1004.text)
  if [[ $line =~ ^Away\ since\ ([0-9][0-9]:[0-9][0-9])\ \(0:0[0-9]\)$ ]]; then
    since=${BASH_REMATCH[1]}
    pass "away line: $line"
  else
    miss "away line: got '$line'"
  fi
  expect_live p 0 "the returning prompt is guarded"
  shot returning-en "$(val p.rect)"
  local cl ct cr cb
  read -r cl ct cr cb <<<"$(val p.client)"
  font_units
  expect_near "the returning prompt is 65 + 13 dialog units high" $((cb - ct)) "$(dlu_y 78)" 1
  drv <<'END'
wait-enabled live 10000
char Reading
wait-text typed 1003 3000 Reading
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
END
  local b0 a0
  close_moments b0 a0
  # The away marker is stamped with the last input before the away time.
  log_expect "away $((t0 - 20)) $((t0 + 15))" "answer $b0 $a0 Reading"
  local stamped
  stamped=$(head -c 16 "$LOG" | tail -c 5)
  expect_eq "the away line's time is the marker's" "$since" "$stamped"

  # Away a minute after the last input (the mouse above, or the clicks),
  # seen at a tick; back well within the two minutes from the answer.
  drv <<END
sleep $(((a0 + 60 + 2 * E2E_TICK + 2 - $(now)) * 1000))
END
  local r0 r1
  r0=$(now)
  xdotool mousemove 300 300 mousemove 310 320
  r1=$((r0 + 3))
  log_expect "away $((t0 - 20)) $((t0 + 15))" "answer $b0 $a0 Reading" "away $((back - 1)) $((a0 + 1))" \
    "back $r0 $r1"
  drv <<'END'
prompts n
END
  expect_eq "back within the interval: no prompt" "$(val n)" 0
  ((r1 < a0 + 120)) && pass "the return came within the interval" || miss "too late: $((r1 - a0)) s"
  vek_alive && pass "keeps running" || miss "ended"
}
