# Bad input, bounded, for vek-report: settings files a person, another
# program or a broken disk may leave, "LogFile" naming what is no log, and
# logs that are not the diary's. One table for both builds: the Linux
# vek-report (tests/tools/bad_settings_test.sh) and vek-report.exe under
# Wine beside its VEK.INI (tests/tools/e2e/report_bad_settings.sh).
#
# The runner sources tests/support/checks.sh and this file, sets
#   BAD_INI    the settings file the report finds by itself
#   BAD_LOG    the log it reads when the settings name none
#   BAD_ROOT   the folder everything lives in (nothing in it may change)
#   BAD_VALUE_FOLDER, BAD_VALUE_DEVICE, BAD_VALUE_MISSING: "LogFile" values
#   BAD_VALUE_ELSEWHERE BAD_FILE_ELSEWHERE: another log's name, as the
#              program and as this shell see it
#   BAD_LONG_FOLDER BAD_LONG_PREFIX: where the over-long "LogFile" starts
#              (for the shell, and as the program sees the same folder)
# and calls bad_table RUN, where `RUN` runs the report with the arguments
# given, its output to $S/out and $S/err, and returns its exit status.

BAD_ARGS=(-r all -f csv --tz UTC0 --now "2026-12-22 00:00:00")
BAD_ROWS=(binary ten_mb sections long_line nul_bytes utf16 minutes_huge minutes_negative minutes_overflow
          log_elsewhere log_is_folder log_is_device log_missing_drive log_path_too_long
          log_binary log_long_line log_utf16 target_day target_garbage target_huge)

# Two answers three hours apart; the first one's share tells the interval
# the report used (interval + 5 minutes' grace, at most the three hours),
# the second one's too (up to the interval, at most until --now).
bad_log_bytes() {  # FIRST SECOND
  printf 'Mon Dec 21 09:00:00 2026\t%s\r\nMon Dec 21 12:00:00 2026\t%s\r\n' "$1" "$2"
}

bad_make() {  # ROW: writes the row's settings file and log
  local vek=$'[VEK]\r\n' long
  rm -f "$BAD_INI"
  bad_log_bytes Mail Code >"$BAD_LOG"
  case $1 in
    binary) LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 65536; i++) printf "%c", int(rand() * 256) }' >"$BAD_INI" ;;
    ten_mb) { printf '%sMinutes=10\r\n' "$vek"; head -c 10485760 /dev/zero | tr '\0' 'x'; } >"$BAD_INI" ;;
    sections) { seq 100000 | awk '{ printf "[S%d]\r\nk=v\r\n", $1 }'; printf '%sMinutes=10\r\n' "$vek"; } >"$BAD_INI" ;;
    long_line) { printf '%sComment=' "$vek"; head -c 1048576 /dev/zero | tr '\0' 'y'; printf '\r\nMinutes=10\r\n'; } >"$BAD_INI" ;;
    nul_bytes) printf '[VEK]\r\nMin\0utes=5\r\n' >"$BAD_INI" ;;
    utf16) printf '[VEK]\r\nMinutes=10\r\n' | iconv -t UTF-16 >"$BAD_INI" ;;
    minutes_huge) printf '%sMinutes=99999999999999999999\r\n' "$vek" >"$BAD_INI" ;;
    minutes_negative) printf '%sMinutes=-2147483649\r\n' "$vek" >"$BAD_INI" ;;
    minutes_overflow) printf '%sMinutes=4294967356\r\n' "$vek" >"$BAD_INI" ;;  # 2^32 + 60
    log_elsewhere)
      bad_log_bytes Tea Cake >"$BAD_FILE_ELSEWHERE"
      printf '%sLogFile=%s\r\n' "$vek" "$BAD_VALUE_ELSEWHERE" >"$BAD_INI" ;;
    log_is_folder) printf '%sLogFile=%s\r\n' "$vek" "$BAD_VALUE_FOLDER" >"$BAD_INI" ;;
    log_is_device) printf '%sLogFile=%s\r\n' "$vek" "$BAD_VALUE_DEVICE" >"$BAD_INI" ;;
    log_missing_drive) printf '%sLogFile=%s\r\n' "$vek" "$BAD_VALUE_MISSING" >"$BAD_INI" ;;
    log_path_too_long)
      # Folders of 100 letters each: a reader that cut the value at 254
      # characters would find a log there, the trap, and read it.
      long=$(printf 'a%.0s' {1..100})/$(printf 'b%.0s' {1..100})/$(printf 'c%.0s' {1..100}).log
      # The value in the program's own separators: those of the prefix.
      local shown=$BAD_LONG_PREFIX$long
      [[ $BAD_LONG_PREFIX == *\\* ]] && shown=$BAD_LONG_PREFIX${long//\//\\}
      local cut=${long:0:$((254 - ${#BAD_LONG_PREFIX}))}
      mkdir -p "$(dirname "$BAD_LONG_FOLDER$cut")"
      bad_log_bytes Trap Trap >"$BAD_LONG_FOLDER$cut"
      printf '%sLogFile=%s\r\n' "$vek" "$shown" >"$BAD_INI" ;;
    log_binary) LC_ALL=C awk 'BEGIN { srand(11); for (i = 0; i < 1048576; i++) printf "%c", int(rand() * 256) }' >"$BAD_LOG" ;;
    log_long_line)
      { bad_log_bytes Mail Code | head -c 31; head -c 1048576 /dev/zero | tr '\0' 'z'
        printf '\r\n'; bad_log_bytes Mail Code | tail -c 31; } >"$BAD_LOG" ;;
    log_utf16) bad_log_bytes Mail Code | iconv -t UTF-16 >"$BAD_LOG" ;;
    # The targets beside the interval: read, or a warning and none.
    target_day) printf '%sMinutes=10\r\nTargetDay=1:30\r\nTargetWeek=7:00\r\n' "$vek" >"$BAD_INI" ;;
    target_garbage) printf '%sMinutes=10\r\nTargetDay=\001\377 8:00\r\nWorkDays=\377\r\n' "$vek" >"$BAD_INI" ;;
    target_huge) printf '%sMinutes=10\r\nTargetWeek=99999999999999999999:00\r\n' "$vek" >"$BAD_INI" ;;
  esac
}

# What the report must give: its exit status, then a line the CSV holds
# or a text its messages hold.
bad_expect() {  # ROW
  case $1 in
    binary | nul_bytes | log_long_line) echo "0 answer,Mail,3900, answer,Code,3600," ;;
    ten_mb | sections | long_line | utf16) echo "0 answer,Mail,900, answer,Code,600," ;;
    minutes_huge | minutes_overflow) echo "0 answer,Mail,10800, answer,Code,43200," ;;
    minutes_negative) echo "0 answer,Mail,360, answer,Code,60," ;;  # 0 or less: once a minute
    log_elsewhere) echo "0 answer,Tea,3900, answer,Cake,3600," ;;
    log_is_folder) echo "2 is@a@folder" ;;
    log_is_device) echo "2 is@a@device" ;;
    log_missing_drive) echo "2 cannot@read@the@log" ;;
    log_path_too_long) echo "2 longer@than" ;;
    log_binary | log_utf16) echo "3 holds@no@records" ;;
    target_day) echo "0 answer,Mail,900, target,day,5400, target,week,3600," ;;  # one day: a seventh of the week
    target_garbage | target_huge) echo "0 answer,Mail,900, answer,Code,600," ;;
  esac
}

# Every file under the root with its checksum.
bad_listing() {
  (cd "$BAD_ROOT" && find . -type f -print0 | sort -z | xargs -0 -r md5sum)
}

bad_table() {  # RUN
  local run=$1 row t0 t1 status want expected text
  for row in "${BAD_ROWS[@]}"; do
    bad_make "$row"
    bad_listing >"$S/files.before"
    t0=$(date +%s%N)
    "$run" "${BAD_ARGS[@]}"
    status=$?
    t1=$(date +%s%N)
    read -r want expected <<<"$(bad_expect "$row")"
    expect_eq "$row: exit status" "$status" "$want"
    expect_range "$row: time taken (ms)" $(((t1 - t0) / 1000000)) 0 20000
    for text in $expected; do
      text=${text//@/ }
      if [ "$want" = 0 ]; then
        tr -d '\r' <"$S/out" | grep -aq -- "^$text" && pass "$row: $text" ||
          miss "$row: no '$text' in: $(head -c 400 "$S/out") $(head -c 400 "$S/err")"
      else
        grep -aqF -- "$text" "$S/err" && pass "$row: says '$text'" || miss "$row: messages: $(head -c 400 "$S/err")"
        [ -s "$S/out" ] && miss "$row: a report was written" || pass "$row: no report"
      fi
    done
    bad_listing >"$S/files.after"
    cmp -s "$S/files.before" "$S/files.after" && pass "$row: no file written or changed" ||
      miss "$row: files changed: $(diff "$S/files.before" "$S/files.after" | head -5)"
  done
}
