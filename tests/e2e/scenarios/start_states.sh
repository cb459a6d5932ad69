# What a start does in the states a settings file can leave: the quit
# marker and the immediate prompt, with "Minutes" normalised. One start per
# row; each run ends with "Stop" (through a second start when no prompt
# opened by itself).
scenario() {
  local q=1719796447 n now_ lc rows row minutes written offset quit marker prompt
  # Minutes as found | written back | LastCheck from now | QuitTime | marker | prompt
  rows=(
    "abc|0|-5|$q|yes|yes"
    "-5|-5|-5|$q|yes|yes"
    "0|0|+3600|$q|no|no"
    "60|60|-3700|0|no|yes"
    "60|60|-3500|$q|no|no"
    " 45 min| 45|-2701|$q|yes|yes"  # the blank after '=' stays, as it was typed
    "60|60|-7200|-5|any|yes"
  )
  n=0
  for row in "${rows[@]}"; do
    IFS='|' read -r minutes written offset quit marker prompt <<<"$row"
    n=$((n + 1))
    rm -f "$LOG"
    now_=$(now)
    lc=$((now_ + offset))
    ini_vek 1 "$minutes" "$lc" "$quit" 'LogFile=C:\vek\VEK.LOG'
    vek_start
    local what="row $n (Minutes '$minutes', LastCheck now$offset)"
    if [ "$prompt" = yes ]; then
      drv <<'END'
wait-prompt p 30000
END
      pass "$what: prompt at start"
      expect_ini "row $n: Minutes written back" VEK Minutes "$written"
    else
      drv <<'END'
wait-window main VekWindow VEK 30000
END
      expect_ini "row $n: Minutes written back" VEK Minutes "$written"
      # Nothing comes when nothing should: a quiet moment for a wrong
      # prompt to show in, once the start has read its settings.
      drv <<'END'
sleep 1500
prompts n
END
      expect_eq "$what: no prompt at start" "$(val n)" 0
      vek_second
      drv <<'END'
wait-prompt p 10000
END
    fi
    case $marker in  # a time before 1970 has no stamp: whatever is written, the run goes on
      yes) log_expect "quit $quit" ;;
      no) expect_no_log ;;
    esac
    drv <<'END'
wait-enabled live 10000
click-ctl 3
wait-no-prompt gone 5000
END
    vek_wait_exit 10
    expect_eq "row $n: exit code" "$VEK_RC" 0
  done
}
