# Completion in the real combo box, typed with real keystrokes, against the
# recent answers Programming, Reading, proof reading, Readings list.
scenario() {
  local t
  t=$(($(now) - 60))
  ini_vek 0 60 "$t" "$t" "[Latest]" "Job0=Programming" "Job1=Reading" "Job2=proof reading" "Job3=Readings list"
  vek_start_idle <<'END'
click-tray
wait-prompt p 10000
prompt p
END
  expect_eq "field opens with the most recent answer" "$(val p.combo.text)" Programming
  expect_eq "answer field has the focus" "$(val p.focus)" 1003

  # user action | field afterwards | selection
  local steps=(
    "key HOME SHIFT+END|Programming|0 11"
    "type r|reading|1 7"
    "key BACK|r|1 1"
    "key BACK||0 0"
    "type p|programming|1 11"
    "type r|programming|2 11"
    "key BACK|pr|2 2"
    "type x|prx|3 3"
    "key BACK BACK BACK||0 0"
    "type pro|programming|3 11"
    "type o|proof reading|4 13"
    "key BACK BACK BACK BACK BACK||0 0"
    "type P|Programming|1 11"
    "type R|PRogramming|2 11"
    "type O|PROgramming|3 11"
    "key DELETE|PRO|3 3"
    "key LEFT|PRO|2 2"
    "type x|PRxO|3 3"
    "key HOME SHIFT+END BACK||0 0"
    "paste pro|pro|3 3"
    "type g|programming|4 11"
    "key HOME SHIFT+END BACK||0 0"
    "type p|programming|1 11"
    "pick list 1|Reading|*"
    "key END|Reading|7 7"
    "type s|Readings|8 8"
  )
  # A paste is a user edit that never completes; a pick from the list is no
  # edit at all, so the "s" after it is judged against the "p" before it.
  local step action text sel batch="" i=0
  for step in "${steps[@]}"; do
    IFS='|' read -r action text sel <<<"$step"
    case $action in
      paste\ *) batch+="clip ${action#paste }"$'\n'"key CTRL+V"$'\n' ;;
      *) batch+="$action"$'\n' ;;
    esac
    if [ "$sel" = "*" ]; then
      batch+="wait-text s$i 1003 3000 $text"$'\n'
    else
      batch+="wait-combo s$i 3000 $sel $text"$'\n'
    fi
    i=$((i + 1))
  done
  drv <<<"$batch"
  i=0
  for step in "${steps[@]}"; do
    IFS='|' read -r action text sel <<<"$step"
    expect_eq "after '$action': field" "$(val "s$i")" "$text"
    [ "$sel" = "*" ] || expect_eq "after '$action': selection" "$(val "s$i.sel")" "$sel"
    i=$((i + 1))
  done

  drv <<'END'
clock before
click-ctl 2
wait-no-prompt gone 5000
END
  wait_marks "$(secs "$(val before)")"
  expect_no_log
}
