# A StatusNotifierItem host on a private bus: a start after a long break
# (quit marker, then the automatic prompt), Esc; the item's Activate (a
# left click in the host) opens the prompt, an answer with a two-byte
# letter is logged (pasted: xdotool types a letter missing from the
# keyboard map by remapping a key for a moment, and a busy program may read
# the key after the map was put back); SIGTERM, as at the end of the
# session, writes QuitTime and ends the program.
scenario() {
  sni_tray
  local t0 t1 t2 quit=1797800000 item
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nLastCheck=1797790000\r\nQuitTime=%s\r\n' "$quit" >"$INI"
  t0=$(now)
  vek_start
  wait_prompt 10 || fail "no prompt after a long break"
  expect_log "quit marker first" "$LOG" "$quit" "$quit" $'@STAMP@\t-quit-\r\n\r\n'
  wait_for 10 has_sni_item || miss "the item was not registered with the watcher"
  item=$(sni_item)
  wait_prompt_live || fail "the prompt never came alive"
  local t_esc
  t_esc=$(now)
  keys Escape
  wait_no_prompt 5 || fail "Esc did not close the live prompt"
  wait_marks "$t_esc"  # the marks come last: a record would be in by then
  expect_log "Esc logs nothing" "$LOG" "$quit" "$quit" $'@STAMP@\t-quit-\r\n\r\n'

  sni_activate "$item"
  wait_prompt 5 || fail "Activate opened no prompt"
  read_prompt
  expect_eq "on request through the item" "$(val answer.enabled)/$(val focus)" "1/answer"
  bg clipowner "$LE_WORK/clipowner" "Zürich besuchen"
  local clip=$LE_LAST
  wait_for 5 grep -q '^ready' "$S/clipowner.log" || fail "nothing on the clipboard"
  keys ctrl+a BackSpace ctrl+v
  local t_ret
  t_ret=$(now)
  keys Return
  wait_no_prompt 5 || fail "Enter did not close the prompt"
  # Once the marks are in, the moment bounds the stamp too.
  wait_marks "$t_ret"
  t1=$(now)
  end_pid "$clip"
  expect_log "the answer in UTF-8" "$LOG" "$t0" "$t1" \
    "$(stamp $quit)"$'\t-quit-\r\n\r\n@STAMP@\tZürich besuchen\r\n'

  # The end of the session in a later second than the answer's QuitTime,
  # so the check below tells the two apart.
  wait_clock_past "$(mark QuitTime)"
  t2=$(now)
  kill -TERM "$VEK_PID"
  vek_wait_exit 5 || miss "SIGTERM did not end the program"
  expect_mark QuitTime "$t2" "$(now)"
  expect_bytes "INI after the session's end" "$INI" "[VEK]"$'\r\n'"LastCheck=$(mark LastCheck)"$'\r\n'"QuitTime=$(mark QuitTime)"$'\r\n'"Silent=0"$'\r\n'"Minutes=60"$'\r\n'"LogFile=$LOG"$'\r\n\r\n'"[Latest]"$'\r\n'"Job0=Zürich besuchen"$'\r\n'
}
