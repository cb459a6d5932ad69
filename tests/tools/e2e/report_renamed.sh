# vek-report.exe beside a renamed VEK.EXE: the real program, run as
# C:\diary\Diary.exe, keeps Diary.INI and Diary.LOG; vek-report.exe in the
# same folder, without arguments, reads that log, and not the one a VEK.INI
# left behind by a program that is no longer there names.
scenario() {
  [ -f "${VEK_REPORT_EXE:-}" ] || fail "VEK_REPORT_EXE does not name vek-report.exe"
  local dir=$WINEPREFIX/drive_c/diary b a
  mkdir -p "$dir"
  cp "$VEK_DIR/VEK.EXE" "$dir/Diary.exe"
  cp "$VEK_REPORT_EXE" "$dir/vek-report.exe"
  printf '[VEK]\r\nSilent=0\r\nMinutes=60\r\nLogFile=C:\\diary\\old.log\r\n' >"$dir/VEK.INI"
  printf 'Mon Dec 21 09:00:00 2026\tOld\r\n' >"$dir/old.log"
  (cd "$dir" && exec wine 'C:\diary\Diary.exe') >>"$S/vek.out" 2>&1 &
  VEK_PID=$!
  E2E_BG_PIDS+=($VEK_PID)
  drv <<'END'
wait-prompt p 30000
wait-enabled live 10000
char Renamed
wait-text typed 1003 3000 Renamed
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
END
  INI=$dir/Diary.INI LOG=$dir/Diary.LOG
  close_moments b a
  log_expect "answer $b $a Renamed"
  # A second start opens the running copy's prompt; "Stop" there.
  (cd "$dir" && exec timeout 20 wine 'C:\diary\Diary.exe') >>"$S/vek-second.out" 2>&1
  drv <<'END'
wait-prompt p 10000
click-ctl 3
wait-no-prompt gone 5000
END
  vek_wait_exit 10
  expect_eq "Diary.exe ends with 0" "$VEK_RC" 0

  (cd "$dir" && TZ=$E2E_TZ timeout 60 wine 'C:\diary\vek-report.exe' -r all -f csv --now "2099-01-01 00:00:00" \
    >"$S/report.csv" 2>"$S/report.err")
  expect_eq "vek-report.exe without a log named exits with 0" "$?" 0
  local csv
  file_into csv "$S/report.csv"
  [[ $csv == *$'\r\nanswer,Renamed,'* ]] && pass "the renamed program's log is read" ||
    miss "no Renamed in: $csv $(cat "$S/report.err")"
  [[ $csv == *Old* ]] && miss "the old VEK.INI's log was read" || pass "the stale VEK.INI is left alone"
  INI=$VEK_DIR/VEK.INI LOG=$VEK_DIR/VEK.LOG
}
