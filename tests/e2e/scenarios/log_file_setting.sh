# The "LogFile" setting: an existing folder gets the log under the name
# given (nothing beside the program). A missing folder takes nothing, but
# nothing is lost either: no message, the prompt closes as usual, the answer
# still becomes "Job0", the due quit marker and the answer wait in the
# settings file with their stamps, and a balloon at the tray icon says so
# (kept as notice.png); once the folder exists, the next answer brings them
# into the log, in order, before itself.
# Visible balloons of the taskbar (tooltip windows of another process).
notices() {
  drv <<'END'
enum w
END
  grep -c 'class tooltips_class32 visible 1' <<<"$DRV_OUT" || true
}

scenario() {
  local row logfile unix marker quit=1000003600 b a b2 a2 waiting t
  mkdir -p "$WINEPREFIX/drive_c/logs"
  for row in 'C:\logs\diary.txt|logs/diary.txt|yes' 'C:\missing\VEK.LOG|missing/VEK.LOG|no'; do
    IFS='|' read -r logfile unix marker <<<"$row"
    ini_vek 0 60 1000000000 "$quit" "LogFile=$logfile"
    vek_start
    drv <<'END'
wait-prompt p 30000
wait-enabled live 10000
char Reading
wait-text typed 1003 3000 Reading
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
END
    # The marks come last after a prompt (close_moments waits for them): a
    # message about the log would have held them up.
    close_moments b a
    drv <<'END'
dialogs n
END
    expect_eq "$logfile: no message shown" "$(val n)" 0
    expect_no_log  # nothing beside the program
    if [ "$marker" = yes ]; then
      LOG=$WINEPREFIX/drive_c/$unix log_expect "quit $quit" "answer $b $a Reading"
      expect_eq "$logfile: no notice by the tray" "$(notices)" 0
      ini_expect "[VEK]" "Silent=0" "Minutes=60" "LastCheck=@$b-$a" "QuitTime=@$b-$a" \
        "LogFile=$logfile" "" "[Latest]" "Job0=Reading"
      vek_alive && pass "keeps running" || miss "ended"
      vek_second_stop
      rm -f "$INI"
      continue
    fi

    [ -e "$WINEPREFIX/drive_c/${unix%/*}" ] && miss "the log's folder was created" || pass "no folder made"
    # Told once, by a balloon at the tray icon that takes no focus.
    expect_output "$logfile: a notice by the tray" 1 notices
    shot notice
    # The answer waits with the moment it was confirmed.
    waiting=$(ini_get Pending Record1)
    t=${waiting#\"A}
    t=${t%% *}
    if [[ $waiting =~ ^\"A[0-9]+\ Reading\"$ ]] && ((t >= b && t <= a)); then
      pass "the answer waits with its stamp"
    else
      miss "waiting answer: $waiting"
    fi
    ini_expect "[VEK]" "Silent=0" "Minutes=60" "LastCheck=@$b-$a" "QuitTime=@$b-$a" \
      "LogFile=$logfile" "" "[Pending]" "Record1=$waiting" "Record0=\"Q$quit\"" "Record2=" \
      "" "[Latest]" "Job0=Reading"
    vek_alive && pass "keeps running" || miss "ended"

    # The folder comes back (a drive plugged in again); the next answer
    # (typed over the selected most recent one).
    mkdir -p "$WINEPREFIX/drive_c/${unix%/*}"
    vek_second
    drv <<'END'
wait-prompt p 10000
char X
wait-text typed 1003 3000 X
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
END
    close_moments b2 a2
    LOG=$WINEPREFIX/drive_c/$unix log_expect "quit $quit" "answer $b $a Reading" \
      "answer $b2 $a2 X"
    expect_ini "nothing waits any more" Pending Record0 ""
    vek_second_stop
    rm -f "$INI"
  done
}
