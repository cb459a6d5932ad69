# The X11 tray (trayer): first start, the automatic prompt with its guard,
# an answer typed and logged, a click on the icon, completion, "Don't log
# this", a second start and "Stop"; the INI and the log byte for byte.
scenario() {
  x11_tray
  local t0 t1 t2 bells0
  t0=$(now)
  vek_start
  wait_prompt 10 || fail "no prompt at the first start"
  local seen=$(date +%s%3N) age
  keys Return Escape  # the guard: neither closes it
  read_prompt
  age=$(($(date +%s%3N) - seen))
  say "read $age ms after the prompt showed"
  expect_eq "question" "$(val question)" "What are you doing now?"
  expect_eq "the question labels the field" "$(val answer.labelled)" "What are you doing now?"
  expect_eq "buttons" "$(val buttons)" "Log this|Don't log this|Stop|Home page"
  # The reading says something of the guard only if it was done inside it:
  # 1.5 s, less what the prompt may have shown before wait_prompt saw it.
  if ((age < 1100)); then
    expect_eq "field disabled in the guard" "$(val answer.enabled)" 0
    expect_eq "Log this disabled in the guard" "$(val 'Log this.enabled')" 0
  else
    say "skip: the controls disabled in the guard (read $age ms after the prompt showed, past the guard)"
  fi
  expect_eq "home page live in the guard" "$(val 'Home page.enabled')" 1
  [ -n "$(prompt_window)" ] && pass "Enter and Esc in the guard leave it open" || miss "closed in the guard"
  expect_prompt "alive after 1.5 s" "1 / 1" answer.enabled Stop.enabled
  expect_eq "no focus set by an automatic prompt" "$(val focus)" none
  expect_output "beeps: at opening and when alive" 2 bells
  screenshot prompt-en
  keys alt+w  # the question's accelerator leads to the field
  type_text "Mail"
  keys Return
  wait_no_prompt 5 || fail "Enter did not close the prompt"
  # The program stamps and marks a moment after its prompt has gone: once
  # the marks are in, the moment bounds them all.
  wait_marks "$t0"
  t1=$(now)
  expect_log "log after the first answer" "$LOG" "$t0" "$t1" $'@STAMP@\tMail\r\n'
  expect_mark LastCheck "$t0" "$t1"
  expect_bytes "INI after the first answer" "$INI" "[VEK]"$'\r\n'"Silent=0"$'\r\n'"Minutes=60"$'\r\n'"LogFile=$LOG"$'\r\n'"QuitTime=$(mark QuitTime)"$'\r\n'"LastCheck=$(mark LastCheck)"$'\r\n\r\n'"[Latest]"$'\r\n'"Job0=Mail"$'\r\n'

  wait_for 5 has_x11_icon || miss "the icon did not dock in the X11 tray"
  click_x11_icon
  wait_prompt 5 || fail "a click on the icon opened no prompt"
  read_prompt
  expect_eq "on request: live at once" "$(val answer.enabled)/$(val 'Log this.enabled')" "1/1"
  expect_eq "on request: the field has the focus" "$(val focus)" answer
  expect_eq "the field holds the last answer" "$(val field)" Mail
  bells0=$(bells)
  keys ctrl+a BackSpace
  type_text "m"
  expect_prompt "completion by the core's rule" "mail / 1 4" field selection
  local t_d
  t_d=$(now)
  keys alt+d
  wait_no_prompt 5 || fail "Alt+D did not close the prompt"
  wait_marks "$t_d"  # the marks come last: a record would be in by then
  expect_log "Don't log this writes nothing" "$LOG" "$t0" "$t1" $'@STAMP@\tMail\r\n'
  expect_eq "a prompt on request never beeps" "$(bells)" "$bells0"

  vek_second
  expect_eq "second start exits at once" "$SECOND_RC" 0
  wait_prompt 5 || fail "the second start opened no prompt"
  keys alt+s
  vek_wait_exit 5 || fail "Stop did not end the program"
  t2=$(now)
  expect_mark LastCheck "$t1" "$t2"
  expect_bytes "INI after Stop" "$INI" "[VEK]"$'\r\n'"Silent=0"$'\r\n'"Minutes=60"$'\r\n'"LogFile=$LOG"$'\r\n'"QuitTime=$(mark LastCheck)"$'\r\n'"LastCheck=$(mark LastCheck)"$'\r\n\r\n'"[Latest]"$'\r\n'"Job0=Mail"$'\r\n'
}
