# The hotkey: Hotkey=Ctrl+Alt+J opens the prompt from anywhere (xdotool's
# keys reach Wine's RegisterHotKey), live at once as a prompt asked for.
# A combination another program holds (the driver holds Ctrl+Alt+K) is
# told once by a balloon at the tray icon (hotkey-taken.png); the program
# runs on without it. In German the notice speaks German
# (hotkey-taken-de.png).
notices() {  # visible balloons of the taskbar
  drv <<'END'
enum w
END
  grep -c 'class tooltips_class32 visible 1' <<<"$DRV_OUT" || true
}

scenario() {
  local lc
  lc=$(($(now) - 60))
  ini_vek 0 60 "$lc" "$lc" 'LogFile=C:\vek\VEK.LOG' 'Hotkey=Ctrl+Alt+J'
  vek_start_idle <<'END'
prompts n
END
  expect_eq "no prompt before the key" "$(val n)" 0
  expect_eq "no notice for a free hotkey" "$(notices)" 0
  xdotool key ctrl+alt+j
  drv <<'END'
wait-prompt p 10000
prompt p
END
  expect_live p 1 "at once after the hotkey"
  prompt_stop
  expect_eq "exit code after Stop" "$VEK_RC" 0

  for lang in en de; do
    ini_vek 0 60 "$lc" "$lc" 'LogFile=C:\vek\VEK.LOG' 'Hotkey=Ctrl+Alt+K'
    drv_bg holder <<'END'
hold-hotkey held 0x3 0x4B 60000
END
    wait_until 10 grep -q '^held=1' "$S/holder.out" || fail "the driver does not hold Ctrl+Alt+K"
    if [ $lang = de ]; then vek_start_idle LC_ALL=de_DE.UTF-8 </dev/null; else vek_start_idle </dev/null; fi
    expect_output "$lang: a taken hotkey is told by the tray" 1 notices
    shot hotkey-taken-$lang
    xdotool key ctrl+alt+k
    wait_until 10 grep -q '^fired=1' "$S/holder.out" || fail "$lang: the held key did not reach its holder"
    drv <<'END'
prompts n
END
    expect_eq "$lang: the taken key opens no prompt" "$(val n)" 0
    vek_alive && pass "$lang: runs on without the hotkey" || miss "$lang: ended"
    vek_second_stop
    expect_eq "$lang: exit code after Stop" "$VEK_RC" 0
    kill "$DRV_BG_holder" 2>/dev/null
    wait "$DRV_BG_holder" 2>/dev/null
  done
}
