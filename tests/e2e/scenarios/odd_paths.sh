# Where the files go for unusual program paths: the last '.' of the whole
# path decides, even in a folder name (C:\my.dir\prog keeps C:\my.INI and
# logs to C:\my.LOG); a path without any '.' falls back to the bare names,
# VEK.INI where the profile functions keep bare names (the Windows folder)
# and VEK.LOG in the current folder.
scenario() {
  local c="$WINEPREFIX/drive_c" row dir exe ini logfile log b a
  for row in 'my.dir|prog|my.INI|C:\my.LOG|my.LOG' 'vekdir|VEKPROG|windows/VEK.INI|VEK.LOG|vekdir/VEK.LOG'; do
    IFS='|' read -r dir exe ini logfile log <<<"$row"
    mkdir -p "$c/$dir"
    cp "$VEK_DIR/VEK.EXE" "$c/$dir/$exe"
    (cd "$c/$dir" && exec wine "C:\\$dir\\$exe") >>"$S/vek.out" 2>&1 &
    VEK_PID=$!
    E2E_BG_PIDS+=($VEK_PID)
    drv <<'END'
wait-prompt p 30000
wait-enabled live 10000
char x
wait-text typed 1003 3000 x
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
END
    INI=$c/$ini LOG=$c/$log
    close_moments b a
    expect_eq "C:\\$dir\\$exe: settings in $ini, LogFile" "$(ini_get VEK LogFile)" "$logfile"
    log_expect "answer $b $a x"
    vek_second_stop
    expect_eq "C:\\$dir\\$exe: exit code" "$VEK_RC" 0
  done
  INI=$VEK_DIR/VEK.INI LOG=$VEK_DIR/VEK.LOG
}
