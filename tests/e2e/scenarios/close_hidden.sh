# A close request to the hidden window: the window and the tray icon go,
# the program keeps running and still prompts on schedule, with the tick
# (the test copy's short one stands in for the minute), until "Stop",
# which ends it with 0.
E2E_TIME_LIMIT=240
scenario() {
  local t t0 ahead=15
  use_short_tick
  # The one-minute interval runs out $ahead s after the start: time enough
  # for a slow start to find it not yet run out.
  t0=$(now)
  t=$((t0 - 60 + ahead))
  ini_vek 0 1 "$t" "$t" 'LogFile=C:\vek\VEK.LOG'

  vek_start_idle <<'END'
close-main
wait-gone main VekWindow VEK 5000
wait-tray tray none 5000
prompts n
END
  expect_eq "hidden window gone" "$(val main)" 0
  expect_eq "tray icon gone" "$(val tray)" none
  expect_eq "no prompt yet" "$(val n)" 0
  vek_alive || fail "ended after the close request"

  # The first tick after the interval ran out asks.
  drv <<END
wait-prompt p $(((ahead + E2E_TICK + 30) * 1000))
clock seen
prompt p
wait-enabled live 10000
tray tray
END
  vek_alive && pass "keeps running without its window" || miss "ended after the close request"
  local seen first=$((ahead > E2E_TICK ? ahead : E2E_TICK))
  seen=$(secs "$(val seen)")
  expect_range "automatic prompt with the first tick after the interval ran out (s)" $((seen - t0)) \
    $((first - 1)) $((ahead + E2E_TICK + 10))
  expect_live p 0 "when the tick's prompt opens"
  expect_eq "no tray icon comes back" "$(val tray)" none
  prompt_stop
  expect_eq "exit code after Stop" "$VEK_RC" 0
  expect_no_log
}
