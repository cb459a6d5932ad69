# The round trip: the real VEK.EXE writes a log under Wine (a quit marker
# from a run two hours ago, then answers typed into its prompt, one of them
# in the ANSI code page and one with markup and quotes), and vek-report
# reads it back twice: vek-report.exe under Wine, beside VEK.EXE and without
# arguments (VEK.INI's LogFile leads it to the log), and the Linux
# vek-report given the log's path. Both must give the same report, byte for
# byte, and the totals that the stamps in the log say.
#
# VEK_REPORT_EXE and VEK_REPORT_NATIVE name the two programs (the CTest
# test sets them); without either the test fails, since half a round trip
# shows nothing.
scenario() {
  [ -f "${VEK_REPORT_EXE:-}" ] || fail "VEK_REPORT_EXE does not name vek-report.exe"
  need_native_report
  cp "$VEK_REPORT_EXE" "$VEK_DIR/vek-report.exe"
  local quit=$(($(now) - 7200))
  ini_vek 0 60 $((quit - 1800)) "$quit" 'LogFile=C:\vek\VEK.LOG'
  vek_start
  drv <<'END'
wait-prompt p 30000
wait-enabled live 10000
click-ctl 1003
key HOME SHIFT+END BACK
char Käse & <Brot>
wait-text typed 1003 3000 Käse & <Brot>
click-ctl 1
wait-no-prompt gone 5000
sleep 1100
click-tray
wait-prompt p2 10000
click-ctl 1003
key HOME SHIFT+END BACK
char Programming
wait-text typed2 1003 3000 Programming
click-ctl 1
wait-no-prompt gone2 5000
sleep 2100
click-tray
wait-prompt p3 10000
click-ctl 1003
key HOME SHIFT+END BACK
char Mail, "urgent"
wait-text typed3 1003 3000 Mail, "urgent"
click-ctl 1
wait-no-prompt gone3 5000
click-tray
wait-prompt p4 10000
END
  prompt_stop
  expect_eq "VEK ends with 0" "$VEK_RC" 0

  # What the stamps say, read here independently of vek-report.
  local stamps=() line
  while IFS= read -r line; do
    stamps+=("$(LC_ALL=C TZ=$E2E_TZ date -d "${line:0:24}" +%s)")
  done < <(grep -a $'\t' "$LOG")
  expect_eq "the log holds the quit marker and three answers" "${#stamps[@]}" 4
  grep -aq $'\tK\xe4se & <Brot>\r$' "$LOG" && pass "the answer is in code page 1252" || miss "no cp1252 answer in the log"
  local tracked=$((stamps[3] - stamps[1] + 3600)) off=$((stamps[1] - stamps[0]))

  local args=(-r all --now "2099-01-01 00:00:00")
  local view
  for view in summary timeline day bill; do
    local extra=()
    [ $view = timeline ] && extra=(--timeline)
    [ $view = day ] && extra=(--per day)
    [ $view = bill ] && extra=(--per day --table --round 15 --hours decimal)
    (cd "$VEK_DIR" && TZ=$E2E_TZ wine 'C:\vek\vek-report.exe' "${args[@]}" "${extra[@]}" -f csv \
      >"$S/report-exe-$view.csv" 2>"$S/report-exe-$view.err")
    expect_eq "vek-report.exe ($view) exits with 0" "$?" 0
  done
  local csv
  file_into csv "$S/report-exe-summary.csv"
  [[ $csv == $'\xef\xbb\xbf'kind,* ]] && pass "the CSV starts with a byte-order mark, for Excel" ||
    miss "no byte-order mark before: ${csv:0:40}"
  [[ $csv == *$'\r\nanswer,K\xc3\xa4se & <Brot>,'* ]] && pass "the cp1252 answer comes out as UTF-8" ||
    miss "no UTF-8 answer in: $csv"
  [[ $csv == *$'\r\nanswer,"Mail, ""urgent""",3600,'* ]] && pass "the last answer covers the interval, CSV-quoted" ||
    miss "the last answer: $csv"
  [[ $csv == *$'\r\ntracked,,'"$tracked,100.0"$'\r\n'* ]] && pass "tracked $tracked s, as the stamps say" ||
    miss "tracked: expected $tracked in: $csv"
  [[ $csv == *$'\r\nnot running,,'"$off,"$'\r\n'* ]] && pass "not running $off s after the quit marker" ||
    miss "not running: expected $off in: $csv"

  for view in summary timeline day bill; do
    local extra=()
    [ $view = timeline ] && extra=(--timeline)
    [ $view = day ] && extra=(--per day)
    [ $view = bill ] && extra=(--per day --table --round 15 --hours decimal)
    # The byte-order mark is vek-report.exe's default for CSV, asked for here.
    TZ=$E2E_TZ "$VEK_REPORT_NATIVE" "$LOG" "${args[@]}" "${extra[@]}" -f csv --bom >"$S/report-linux-$view.csv" \
      2>"$S/report-linux-$view.err"
    expect_eq "Linux vek-report ($view) exits with 0" "$?" 0
    if cmp -s "$S/report-exe-$view.csv" "$S/report-linux-$view.csv"; then
      pass "the same $view from both ($(wc -l <"$S/report-linux-$view.csv") lines)"
    else
      miss "the $view differs: $(diff "$S/report-exe-$view.csv" "$S/report-linux-$view.csv" | head -10)"
    fi
  done
}
