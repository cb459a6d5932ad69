# Bad input, bounded: settings files a person, another program or a broken
# disk may leave, "LogFile" naming what is no log (or a path too long to
# use, which is never cut into another file's name), and pasted answers no
# one would type. For each row VEK starts in
# normal time, asks, and what was typed is logged or waits for the log
# (never lost, always one line); it keeps running, and writes nothing but its
# own two files.
make_ini() {  # ROW: writes the settings file of that row
  local old=1000000000
  case $1 in
    binary) head -c 65536 /dev/urandom >"$INI" ;;
    ten_mb) { ini_vek 0 60 $old 0; head -c 10485760 /dev/zero | tr '\0' 'x'; } >"$INI.tmp" && mv "$INI.tmp" "$INI" ;;
    sections) { ini_vek 0 60 $old 0; seq 100000 | awk '{ printf "[S%d]\r\nk=v\r\n", $1 }'; } >"$INI.tmp" && mv "$INI.tmp" "$INI" ;;
    long_line) { printf '[VEK]\r\nComment='; head -c 1048576 /dev/zero | tr '\0' 'y'; printf '\r\nLastCheck=%s\r\n' $old; } >"$INI" ;;
    nul_bytes) printf '[VEK]\r\nMin\0utes=5\r\nLastCheck=1000\0000000\r\n[Latest]\r\nJob0=a\0b\r\n' >"$INI" ;;
    utf16) printf '[VEK]\r\nLastCheck=1000000000\r\n' | iconv -t UTF-16 >"$INI" ;;
    minutes_huge) ini_vek 0 99999999999999999999 $old 0 ;;
    minutes_negative) ini_vek 0 -2147483649 $old 0 ;;
    log_is_folder) ini_vek 0 60 $old 0 'LogFile=C:\windows' ;;
    log_is_device) ini_vek 0 60 $old 0 'LogFile=NUL' ;;
    log_missing_drive) ini_vek 0 60 $old 0 'LogFile=Q:\nowhere\VEK.LOG' ;;
    log_path_too_long) ini_vek 0 60 $old 0 "LogFile=C:\\vek\\$(printf 'd%.0s' {1..300}).log" ;;
    long_jobs) ini_vek 0 60 $old 0 "[Latest]" "Job0=$(printf 'z%.0s' {1..300})" $'Job1=tab\there\x01\x7f' ;;
  esac
}

# The last record the program wrote, in the log or waiting for it; waits
# up to CHECK_WAIT seconds for it, since the program writes it a moment
# after its prompt has gone.
expect_kept() {  # ROW TEXT SINCE
  if wait_until "$CHECK_WAIT" kept "$@"; then
    pass "$1: $CHECK_SEEN"
  else
    miss "$1: neither logged nor waiting after ${CHECK_WAIT} s ($CHECK_SEEN)"
  fi
}

kept() {  # ROW TEXT SINCE: CHECK_SEEN says where the record is, or what was found
  local log=$LOG tail_line waiting
  case $1 in
    log_is_folder | log_is_device | log_missing_drive | log_path_too_long) log="" ;;
  esac
  if [ -n "$log" ] && [ -f "$log" ]; then
    tail_line=$(tail -c 200 "$log" | tr -d '\r' | tail -n 1)
    CHECK_SEEN="last log line: $tail_line"
    [ "${tail_line#*$'\t'}" = "$2" ] && CHECK_SEEN=logged
  elif [ "$1" = log_is_device ]; then
    # Nothing to read back from the device: the marks, written after the
    # record, show the program is done with it.
    marks_since "$3" && CHECK_SEEN="written to the device the setting names"
  else
    waiting=$(grep -a '^Record' "$INI" | grep -a -F -- "$2" | head -1)
    CHECK_SEEN="no log, nothing waiting"
    [ -n "$waiting" ] && CHECK_SEEN="waits for the log"
  fi
  case $CHECK_SEEN in logged | written* | waits*) return 0 ;; esac
  return 1
}

scenario() {
  local row t0 t1 text
  local rows=(binary ten_mb sections long_line nul_bytes utf16 minutes_huge minutes_negative
              log_is_folder log_is_device log_missing_drive log_path_too_long long_jobs)
  if [ -n "${E2E_SLOW_DISK:-}" ]; then
    # With the log's writes held up, the huge settings files only add
    # time: strace stops the program at each of its many writes to them.
    rows=(binary nul_bytes utf16 minutes_huge minutes_negative log_is_folder log_is_device
          log_missing_drive log_path_too_long long_jobs)
  fi
  local typed=$'K\xe4se x'  # what the log holds for "Käse x" (code page 1252)
  find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o -type f -print |
    sort >"$S/files.before"
  for row in "${rows[@]}"; do
    rm -f "$LOG"
    make_ini "$row"
    t0=$(date +%s%N)
    if [ "$row" = minutes_huge ]; then
      # An interval of thousands of years: no prompt comes by itself.
      vek_start_idle <<<""
      vek_second
    else
      vek_start  # the interval has run out: the prompt comes at once
    fi
    drv <<'END'
wait-prompt p 60000
END
    t1=$(date +%s%N)
    expect_range "$row: start to prompt (ms)" $(((t1 - t0) / 1000000)) 0 20000
    drv <<'END'
wait-enabled live 10000
click-ctl 1003
key HOME SHIFT+END BACK
wait-text cleared 1003 3000
char Käse x
wait-text typed 1003 3000 Käse x
clock before
click-ctl 1
wait-no-prompt gone 5000
END
    expect_kept "$row" "$typed" "$(secs "$(val before)")"
    vek_alive && pass "$row: keeps running" || miss "$row: ended"
    vek_second_stop
    expect_eq "$row: exit code" "$VEK_RC" 0
  done

  # A pasted line of 100 000 characters: one line in the log, at most 79.
  ini_vek 0 60 1000000000 0 'LogFile=C:\vek\VEK.LOG'
  rm -f "$LOG"
  vek_start
  drv <<'END'
clip-times 100000 p
wait-prompt p 30000
wait-enabled live 10000
click-ctl 1003
key HOME SHIFT+END BACK CTRL+V
wait-filled pasted 1003 20000
combo c
clock before
click-ctl 1
wait-no-prompt gone 60000
clock after
END
  say "pasted 100 000 characters: the prompt closed $(( $(secs "$(val after)") - $(secs "$(val before)") )) s after the click"
  wait_marks "$(secs "$(val before)")"
  text=$(tr -d '\r' <"$LOG" | tail -n 1)
  text=${text#*$'\t'}
  expect_range "pasted answer: length in the log" "${#text}" 1 79
  expect_eq "pasted answer: one record" "$(grep -c . "$LOG")" 1

  # A paste of a tab and line breaks: still one record, tab kept.
  drv <<'END'
clip tab\there\r\nsecond line
click-tray
wait-prompt p 10000
click-ctl 1003
key HOME SHIFT+END BACK CTRL+V
click-ctl 1
wait-no-prompt gone 5000
END
  expect_output "pasted lines: two records in all" 2 grep -c . "$LOG"
  text=$(tr -d '\r' <"$LOG" | tail -n 1)
  text=${text#*$'\t'}
  case $text in
    $'tab\there'*) pass "pasted lines: the tab kept, the line breaks not in the log" ;;
    *) miss "pasted lines: logged as '$text'" ;;
  esac
  vek_second_stop

  # Nothing but the program's own files appeared or changed place.
  find "$WINEPREFIX/drive_c" -path "$WINEPREFIX/drive_c/windows" -prune -o -type f -print |
    sort >"$S/files.after"
  local extra
  extra=$(comm -13 "$S/files.before" "$S/files.after" | grep -v -e '/vek/VEK.LOG$' -e '/vek/VEK.INI$' |
    grep -v '/users/' | head -5)
  [ -z "$extra" ] && pass "no other file written" || miss "files written: $extra"
}
