# The hotkey: Hotkey=Ctrl+Alt+J opens the prompt from anywhere (xdotool's
# keys reach Wine's RegisterHotKey), live at once as a prompt asked for.
# A combination another program holds (the driver holds Ctrl+Alt+K) is
# told once by a balloon at the tray icon (hotkey-taken.png); the program
# runs on without it. In German the notice speaks German
# (hotkey-taken-de.png). An edited Hotkey takes effect at the next tick
# without a restart: the new key opens the prompt, the old one no longer
# does.
hotkey_opens() {  # KEYS: they open the prompt within two seconds
  xdotool key "$1"
  drv_soft <<'END'
wait-prompt p 2000
END
}

close_prompt() {  # "Don't log this"
  drv <<'END'
click-ctl 2
wait-no-prompt gone 5000
END
}

notices() {  # visible balloons of the taskbar
  drv <<'END'
enum w
END
  grep -c 'class tooltips_class32 visible 1' <<<"$DRV_OUT" || true
}

scenario() {
  local lc
  use_short_tick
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
  close_prompt

  sed -i 's/^Hotkey=.*\r$/Hotkey=Ctrl+Alt+L\r/' "$INI"
  wait_until $((3 * E2E_TICK + 10)) hotkey_opens ctrl+alt+l && pass "the edited hotkey opens the prompt" ||
    fail "Ctrl+Alt+L opened no prompt after the edit"
  close_prompt
  hotkey_opens ctrl+alt+j && miss "the old hotkey still opens the prompt" || pass "the old hotkey is let go"
  hotkey_opens ctrl+alt+l || fail "Ctrl+Alt+L opened no prompt again"
  expect_eq "no notice for the edited hotkey" "$(notices)" 0
  expect_no_log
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
