# The end of the Windows session (wineboot --end-session sends the
# end-of-session messages to every window, then Wine ends the processes):
# "QuitTime" holds that moment, whether the program waits or shows a
# prompt.
quit_time_after() { (($(ini_get VEK QuitTime) > $1)); }

scenario() {
  local t t0 t1 state
  t=$(($(now) - 60))
  for state in waiting prompting; do
    ini_vek 0 60 "$t" "$t" 'LogFile=C:\vek\VEK.LOG'
    vek_start
    drv <<'END'
wait-window taskbar Shell_TrayWnd - 90000
wait-window main VekWindow VEK 30000
wait-tray tray normal 10000
END
    if [ $state = prompting ]; then
      drv <<'END'
click-tray
wait-prompt p 10000
END
    fi
    # The end of the session in a later second than the first tick's
    # QuitTime, so the check below tells the two apart.
    wait_until "$CHECK_WAIT" quit_time_after "$t" || miss "($state) the first tick wrote no QuitTime"
    wait_until 5 clock_past "$(ini_get VEK QuitTime)"
    t0=$(now)
    wine wineboot --end-session >>"$S/wineboot.out" 2>&1
    t1=$(($(now) + 1))
    ini_expect "[VEK]" "Silent=0" "Minutes=60" "LastCheck=$t" "QuitTime=@$t0-$t1" 'LogFile=C:\vek\VEK.LOG'
    vek_wait_exit 10
    say "note: ($state) after the end of the session the program's exit code is $VEK_RC"
    vek_alive && { wineserver -k; wineserver -w; }
  done
}
