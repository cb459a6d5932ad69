# vek-report.exe on what Windows itself hands it: no --tz, so the current
# rule of the time-zone setting (Wine takes the setting from TZ), and a
# console as its output (a terminal, through `script`), where it writes
# UTF-16 and may colour. The days of the changes must come out as the
# zone database says (the Linux vek-report with the zone's name, which
# VEK_REPORT_NATIVE names) and as hand-counted here.
scenario() {
  [ -f "${VEK_REPORT_EXE:-}" ] || fail "VEK_REPORT_EXE does not name vek-report.exe"
  need_native_report
  cp "$VEK_REPORT_EXE" "$VEK_DIR/vek-report.exe"
  # Saturday and Sunday of each change of 2026, in Europe and the US.
  local day
  for day in 'Sat Mar 07' 'Sun Mar 08' 'Sat Mar 28' 'Sun Mar 29' 'Sat Oct 24' 'Sun Oct 25' 'Sat Oct 31' 'Sun Nov 01'; do
    printf '%s 09:00:00 2026\t%s\r\n' "$day" "${day:0:3}"
  done >"$LOG"
  printf 'Mon Nov 02 09:00:00 2026\tK\xe4se\r\n' >>"$LOG"
  local args=('C:\vek\VEK.LOG' -r all --timeline -f csv --interval 2880 --now "2027-01-01 00:00:00")

  local zone expected line csv
  for zone in Europe/Berlin America/New_York; do
    (cd "$VEK_DIR" && TZ=$zone timeout 60 wine 'C:\vek\vek-report.exe' "${args[@]}" >"$S/zone-${zone#*/}.csv" \
      2>"$S/zone-${zone#*/}.err")
    expect_eq "$zone: exits with 0" "$?" 0
    # The interval reaches from one record to the next: each Saturday's
    # answer runs to Sunday 09:00, across the change or not.
    case $zone in
      Europe/*) expected=("2026-03-29T00:00:00+01:00,2026-03-29T09:00:00+02:00,28800,answer,Sat"
                          "2026-10-25T00:00:00+02:00,2026-10-25T09:00:00+01:00,36000,answer,Sat"
                          "2026-03-08T00:00:00+01:00,2026-03-08T09:00:00+01:00,32400,answer,Sat") ;;
      America/*) expected=("2026-03-08T00:00:00-05:00,2026-03-08T09:00:00-04:00,28800,answer,Sat"
                           "2026-11-01T00:00:00-04:00,2026-11-01T09:00:00-05:00,36000,answer,Sat"
                           "2026-10-25T00:00:00-04:00,2026-10-25T09:00:00-04:00,32400,answer,Sat") ;;
    esac
    file_into csv "$S/zone-${zone#*/}.csv"
    for line in "${expected[@]}"; do
      [[ $csv == *$'\r\n'"$line"$'\r\n'* ]] && pass "$zone: $line" || miss "$zone: no $line (see $S/zone-${zone#*/}.csv)"
    done
    "$VEK_REPORT_NATIVE" "$LOG" "${args[@]:1}" --tz "$zone" --bom >"$S/zone-${zone#*/}-linux.csv"
    cmp -s "$S/zone-${zone#*/}.csv" "$S/zone-${zone#*/}-linux.csv" &&
      pass "$zone: the same timeline as the zone database gives" ||
      miss "$zone: differs: $(diff "$S/zone-${zone#*/}.csv" "$S/zone-${zone#*/}-linux.csv" | head -6)"
  done

  # The console: text in UTF-16 comes out as the terminal's UTF-8, colour
  # only because it is a terminal (nothing asked for it).
  (cd "$VEK_DIR" && TZ=UTC LC_ALL=C.UTF-8 timeout 60 script -qec \
    "wine 'C:\\vek\\vek-report.exe' 'C:\\vek\\VEK.LOG' -r all --interval 2880 --now '2027-01-01 00:00:00'" \
    "$S/console.txt" >/dev/null 2>&1)
  expect_eq "on a console: exits with 0" "$?" 0
  grep -aq $'K\xc3\xa4se' "$S/console.txt" && pass "on a console: the cp1252 answer shows as UTF-8" ||
    miss "on a console: no Käse (see $S/console.txt)"
  grep -aq $'\xe2\x96\x88' "$S/console.txt" && pass "on a console: the bars show" || miss "on a console: no bars"
  grep -aqE $'\e\\[[0-9;]*[0-9]m' "$S/console.txt" && pass "on a console: in colour" ||
    miss "on a console: no colour (see $S/console.txt)"

  # The console's width, from the console (GetConsoleScreenBufferInfo: the
  # terminal's 44 columns under Wine): the text fits, a long answer cut.
  printf 'Mon Dec 21 09:00:00 2026\t%s\r\nMon Dec 21 09:10:00 2026\t-quit-\r\n\r\n' \
    "A very long answer that goes on and on to show where it is cut off" >"$VEK_DIR/WIDE.LOG"
  (cd "$VEK_DIR" && TZ=UTC LC_ALL=C.UTF-8 timeout 60 script -qec \
    "stty cols 44 rows 20; unset COLUMNS; wine 'C:\\vek\\vek-report.exe' 'C:\\vek\\WIDE.LOG' -r all --color never --now '2027-01-01 00:00:00'" \
    "$S/console-44.txt" >/dev/null 2>&1)
  expect_eq "on a console of 44 columns: exits with 0" "$?" 0
  local widest
  widest=$(sed -e '1d;$d' -e $'s/\r//g' -e $'s/\e\\[[?0-9;]*[a-zA-Z]//g' "$S/console-44.txt" | LC_ALL=C.UTF-8 wc -L)
  expect_range "on a console of 44 columns: the widest line" "$widest" 30 44
  grep -aq $'^A very long a\xe2\x80\xa6 ' "$S/console-44.txt" && pass "on a console of 44 columns: the answer cut" ||
    miss "on a console of 44 columns: no cut answer (see $S/console-44.txt)"
}
