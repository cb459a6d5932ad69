# Options from the tray menu: picked by its letter (P), the dialog opens
# with the interval's field focused and its text selected; a new interval
# typed and Enter write "Minutes" at once, the other keys as they were, and
# close the dialog. The refusals are checked by the unit tests and the
# resources test.
scenario() {
  local t a
  t=$(($(now) - 60))
  mkdir -p "$WINEPREFIX/drive_c/diary"
  LOG=$WINEPREFIX/drive_c/diary/VEK.LOG
  ini_vek 1 60 "$t" "$t" 'LogFile=C:\diary\VEK.LOG'
  vek_start_idle <<'END'
right-click-tray
wait-menu m 10000
key P
wait-no-menu gone 10000
wait-window d #32770 - 10000
type 15
key RETURN
wait-gone g #32770 - 10000
END
  a=$(($(now) + 1))
  expect_eq "O&ptions opened the dialog" "$(val d)" 1
  ini_expect "[VEK]" "Silent=1" "Minutes=15" "LastCheck=$t" "QuitTime=@$t-$a" 'LogFile=C:\diary\VEK.LOG'
  vek_alive && pass "the program runs on" || miss "the program ended"
  expect_no_log
}
