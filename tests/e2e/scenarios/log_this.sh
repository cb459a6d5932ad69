# "Log this" on an answer picked from a full list of recent answers with
# the mouse: the line goes after the log's text, its end-of-file mark cut
# off; the answer becomes "Job0", the time marks are written and the icon
# turns normal again; the tooltip tells the answer. The start-up normalises the options it finds
# ("Silent" empty becomes 0; "Minutes" of blanks and 30 already reads as 30,
# so its line stays as typed: only lines that change are written).
scenario() {
  ini_write <<'END'
[VEK]
Silent=
Minutes=  30
LastCheck=1000000000
[Latest]
Job0=Reading
Job1=Programming
Job2=proof reading
Job3=Mail
Job4=Meeting
Job5=Lunch
Job6=Phone
Job7=Review
Job8=Travel
Job9=Planning
END
  printf 'Earlier text\r\n\x1a' >"$LOG"
  local t0 t1 b a jobs
  jobs=("Job3=Mail" "Job4=Meeting" "Job5=Lunch" "Job6=Phone" "Job7=Review" "Job8=Travel" "Job9=Planning")
  t0=$(now)
  vek_start
  drv <<'END'
wait-prompt p 30000
prompt p
wait-enabled live 10000
tray tray
END
  t1=$(now)
  expect_eq "prompt opens at once (interval run out)" "$(val p)" 1
  expect_eq "field opens with the most recent answer" "$(val p.combo.text)" Reading
  expect_eq "ten recent answers listed" "$(val p.combo.count)" 10
  expect_eq "entry 0" "$(val p.combo.item.0)" Reading
  expect_eq "entry 1" "$(val p.combo.item.1)" Programming
  expect_eq "entry 2" "$(val p.combo.item.2)" "proof reading"
  expect_eq "entry 9" "$(val p.combo.item.9)" Planning
  expect_eq "tray icon grey while open" "$(val tray)" grey
  ini_expect "[VEK]" "Silent=0" "Minutes=  30" "LastCheck=1000000000" 'LogFile=C:\vek\VEK.LOG' "QuitTime=@$t0-$t1" \
    "[Latest]" "Job0=Reading" "Job1=Programming" "Job2=proof reading" "${jobs[@]}"

  drv <<'END'
pick list 1
wait-text picked 1003 3000 Programming
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
wait-tray tray normal 5000
END
  close_moments b a
  expect_eq "the dropped list scrolls" $(($(val list.list.style) & 0x00200000)) $((0x00200000))
  expect_eq "entry picked from the list" "$(val picked)" Programming
  expect_eq "normal tray icon after the prompt" "$(val tray)" normal
  # The text before the mark stays; the new line follows it.
  LOG_HEAD=$'Earlier text\r\n' log_expect "answer $b $a Programming"
  ini_expect "[VEK]" "Silent=0" "Minutes=  30" "LastCheck=@$b-$a" 'LogFile=C:\vek\VEK.LOG' "QuitTime=@$b-$a" \
    "[Latest]" "Job0=Programming" "Job1=Reading" "Job2=proof reading" "${jobs[@]}"
  # The tooltip tells the answer and the minute of its stamp; the tick a
  # minute on may have counted that minute already.
  local since
  since=$(tail -n 1 "$LOG" | cut -c 12-16)
  drv <<'END'
tray-tip tip
END
  case "$(val tip)" in
    "Programming since $since, today 0:0"[01]) pass "tooltip after the answer" ;;
    *) miss "tooltip after the answer: '$(val tip)', want 'Programming since $since, today 0:00'" ;;
  esac
  vek_alive && pass "keeps running" || miss "ended after the answer"
}
