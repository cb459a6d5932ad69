# No tray at all (GNOME without its extension looks the same), German: the
# notice tells once how to reach the prompt; a second start opens it; after
# a crash (kill -9) the next start recovers the lock and still hands over.
lock_held_by() { [ "$(head -1 "$XDG_RUNTIME_DIR/vek.lock" 2>/dev/null)" = "$1" ]; }

scenario() {
  local t
  t=$(now)
  mkdir -p "$(dirname "$INI")"
  printf '[VEK]\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" >"$INI"
  vek_start LC_ALL=de_DE.UTF-8
  "$LE_PY" "$LE_HERE/atspi.py" notice 15 >"$S/notice.txt" 2>>"$S/atspi.log" ||
    fail "no notice about the missing tray"
  grep -q 'keinen Infobereich' "$S/notice.txt" && pass "the notice says the tray is missing" ||
    miss "notice text: $(cat "$S/notice.txt")"
  grep -q 'noch einmal' "$S/notice.txt" && pass "the notice tells of the second start" ||
    miss "notice text: $(cat "$S/notice.txt")"
  keys Return
  kill -9 "$VEK_PID"
  wait "$VEK_PID" 2>/dev/null
  vek_start LC_ALL=de_DE.UTF-8
  # The second start only once the first holds the lock, or it would be
  # the first itself.
  wait_until "$CHECK_WAIT" lock_held_by "$VEK_PID" || fail "the lock was not taken over"
  vek_second LC_ALL=de_DE.UTF-8
  expect_eq "second start after a crash" "$SECOND_RC" 0
  wait_prompt 5 || fail "the second start opened no prompt"
  read_prompt
  expect_eq "German question" "$(val question)" "Was machen Sie gerade?"
  expect_eq "German buttons" "$(val buttons)" "Speichern|Ignorieren|Beenden|Homepage"
  screenshot prompt-de
  keys alt+b
  vek_wait_exit 5 || fail "Beenden did not end the program"
  expect_bytes "nothing logged" "$LOG" ""
}
