# A right click on the tray icon opens its menu (screenshots menu-en.png,
# menu-de.png); each item is picked by its accelerator, as real keys:
# "Start at log-in" sets and removes the per-user Run value that starts
# this copy; "Open the log's folder" opens the folder of the LogFile
# setting in the shell's file window; "Ask now" opens the prompt, without a
# beep; with that prompt open, "Ask now" and "Quit" are grey and picking
# them changes nothing; "Quit" ends the program with 0 and QuitTime written,
# no prompt, no log line, LastCheck left as the last prompt wrote it. Under
# a German locale the menu speaks German and its own letters work.
#
# Wine keeps a menu's items in the process that made it, so another process
# cannot read them (MN_GETHMENU gives nothing there): the texts are shown in
# the screenshots and proven by the letters that pick them.
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

run_value() {  # the data of the Run value "VEK", empty without one
  wine reg query "$RUN_KEY" /v VEK 2>/dev/null | tr -d '\r' |
    awk '$1 == "VEK" && $2 == "REG_SZ" { sub(/^[ \t]*VEK[ \t]+REG_SZ[ \t]+/, ""); print }'
}

menu_pick() {  # KEY...: opens the menu, presses the keys, waits for it to close
  local keys=$*
  drv <<END
right-click-tray
wait-menu m 10000
key $keys
wait-no-menu gone 10000
END
}

scenario() {
  local t b a lc
  t=$(($(now) - 60))
  mkdir -p "$WINEPREFIX/drive_c/diary"
  LOG=$WINEPREFIX/drive_c/diary/VEK.LOG
  ini_vek 0 60 "$t" "$t" 'LogFile=C:\diary\VEK.LOG' "[Latest]" "Job0=Reading"
  vek_start_idle <<'END'
right-click-tray
wait-menu m 10000
prompts n
END
  expect_eq "a right click opens no prompt" "$(val n)" 0
  shot menu-en "$(val m.rect)"
  drv <<'END'
key ESCAPE
wait-no-menu gone 10000
END
  expect_output "no Run value before" "" run_value

  menu_pick S
  expect_output "Start at log-in sets the Run value to this copy" '"C:\vek\VEK.EXE"' run_value
  drv <<'END'
right-click-tray
wait-menu m 10000
END
  shot menu-checked-en "$(val m.rect)"
  drv <<'END'
key S
wait-no-menu gone 10000
END
  expect_output "picked again, it removes the value" "" run_value

  menu_pick O
  drv <<'END'
wait-window folder ExplorerWClass diary 20000
END
  expect_eq "the log's folder opens in the shell's window" "$(val folder)" 1

  bells_mark
  drv <<'END'
right-click-tray
wait-menu m 10000
key A
wait-no-menu gone 10000
wait-prompt p 10000
prompt p
END
  expect_live p 1 "at once after Ask now"
  # A grey item picked by its letter beeps, so the bells are counted first.
  expect_bells "no beep in a prompt asked for" 0
  drv <<'END'
right-click-tray
wait-menu m2 10000
END
  shot menu-prompt-en "$(val m2.rect)"
  drv <<'END'
key A
key Q
key ESCAPE
wait-no-menu gone2 10000
prompts n
END
  expect_eq "grey Ask now opens no second prompt" "$(val n)" 1
  drv <<'END'
click-ctl 2
wait-no-prompt gone 5000
wait-tray tray normal 5000
END
  vek_alive && pass "grey Quit with the prompt open leaves the program running" ||
    miss "the program ended on a grey Quit"
  wait_marks "$(($(now) - 30))"
  lc=$(ini_get VEK LastCheck)

  drv <<'END'
clock before
right-click-tray
wait-menu m 10000
key Q
END
  b=$(secs "$(val before)")
  vek_wait_exit 20
  a=$(($(now) + 1))
  expect_eq "exit code after Quit" "$VEK_RC" 0
  drv <<'END'
wait-tray tray none 5000
prompts n
END
  expect_eq "Quit asks nothing" "$(val n)" 0
  ini_expect "[VEK]" "Silent=0" "Minutes=60" "LastCheck=$lc" "QuitTime=@$b-$a" \
    'LogFile=C:\diary\VEK.LOG' "[Latest]" "Job0=Reading"
  expect_no_log

  # German: its own letters (&A Beim Anmelden starten, &B Beenden).
  vek_start_idle LC_ALL=de_DE.UTF-8 <<'END'
right-click-tray
wait-menu m 10000
END
  shot menu-de "$(val m.rect)"
  drv <<'END'
key A
wait-no-menu gone 10000
END
  expect_output "Beim Anmelden starten sets the Run value" '"C:\vek\VEK.EXE"' run_value
  drv <<'END'
right-click-tray
wait-menu m 10000
key B
END
  vek_wait_exit 20
  expect_eq "exit code after Beenden" "$VEK_RC" 0
}
