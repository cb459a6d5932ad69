# First start in an empty folder: the settings file is created with its
# defaults, the automatic prompt opens at once, topmost, in English, with
# its answer field and buttons disabled for 1.5 s so that keystrokes meant
# for another window (Enter and Esc too) neither land in it nor close it,
# nor does a click on "Stop";
# then it comes alive, and a logged
# answer gives one log line, the first recent answer and both time marks.
scenario() {
  # Watch from before the start, so the disabled phase is seen from its
  # beginning and the keystrokes fall into it.
  drv_bg watch <<'END'
wait-prompt p 30000
prompt p
click-ctl 3
foreground typing
type xyz
key RETURN ESCAPE
prompt q
wait-enabled live 10000
prompt r
tray tray
END
  local t0 t1 b a
  t0=$(now)
  vek_start
  drv_join watch
  t1=$(now)

  expect_eq "prompt opens at once" "$(val p)" 1
  expect_prompt_layout p
  expect_prompt_texts p en
  expect_live p 0 "when the prompt opens"
  expect_eq "answer field empty" "$(val p.combo.text)" ""
  expect_eq "no recent answers" "$(val p.combo.count)" 0
  say "keystrokes typed while the prompt was in the foreground: $(val typing.class) '$(val typing.title)'"
  expect_eq "still disabled after typing" "$(val q.ctl.1003.enabled)" 0
  expect_eq "a click on Stop, Enter and Esc do not close the disabled prompt" "$(val q.hwnd)" "$(val p.hwnd)"
  expect_range "controls come alive after 1.5 s (ms since the prompt showed)" "$(val live.ms)" 1200 3000
  expect_live r 1 "after 1.5 s"
  expect_eq "typed keys did not reach the answer field" "$(val r.combo.text)" ""
  expect_eq "tray icon grey while the prompt is open" "$(val tray)" grey
  expect_bells "beeps of an automatic prompt (opening, coming alive)" 2
  shot prompt-en "$(val r.rect)"
  # The link's text is pure blue, the question's is not.
  local l t rr b wl wt
  read -r wl wt _ _ <<<"$(val r.rect)"
  read -r ox oy <<<"$(val r.client_origin)"
  read -r l t rr b <<<"$(val r.ctl.1001.rect)"
  expect_range "blue pixels in the link" \
    "$(count_colour "$S/prompt-en.png" "$((ox - wl + l)) $((oy - wt + t)) $((ox - wl + rr)) $((oy - wt + b))" '#0000FF')" 10 100000
  read -r l t rr b <<<"$(val r.ctl.65535.rect)"
  expect_eq "blue pixels in the question" \
    "$(count_colour "$S/prompt-en.png" "$((ox - wl + l)) $((oy - wt + t)) $((ox - wl + rr)) $((oy - wt + b))" '#0000FF')" 0

  expect_no_log
  ini_expect "[VEK]" "Silent=0" "Minutes=60" 'LogFile=C:\vek\VEK.LOG' "QuitTime=@$t0-$t1"

  drv <<'END'
click-ctl 1003
type Writing tests
wait-text typed 1003 3000 Writing tests
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
wait-tray tray normal 5000
END
  close_moments b a
  expect_eq "typing works once alive" "$(val typed)" "Writing tests"
  expect_eq "normal tray icon after the prompt" "$(val tray)" normal
  log_expect "answer $b $a Writing tests"
  ini_expect "[VEK]" "Silent=0" "Minutes=60" 'LogFile=C:\vek\VEK.LOG' "QuitTime=@$b-$a" "LastCheck=@$b-$a" \
    "" "[Latest]" "Job0=Writing tests"
  expect_eq "LastCheck and QuitTime are the same moment" "$(ini_get VEK LastCheck)" "$(ini_get VEK QuitTime)"
  vek_alive && pass "keeps running after the answer" || miss "ended after the answer"
}
