# Bad input, one start per row: settings files a person, another program or
# a broken disk may leave, odd "Minutes", "LogFile" naming what is no log
# (a folder, a device, a path too long to use, a missing folder), remembered
# answers no prompt would have stored, and pastes no one would type. For
# each row vek asks in normal time, the answer typed is logged or waits in
# [Pending] (never lost, always one line), it keeps running, ends with 0 on
# "Stop", and writes nothing but its own files. X11 tray (trayer): with a
# tray there is no notice to take the keyboard from the prompt.

# Fourteen starts and two pastes (about 40 s): more than run.sh's usual
# limit; CTest's timeout for this test is raised to match.
# shellcheck disable=SC2034  # read by le_begin
LE_TIME_LIMIT=240

BI_OLD=1000000000  # a last check long ago: the interval has run out

# [VEK] with these values, then any further lines as given.
ini_vek() {  # MINUTES LASTCHECK [LINE...]
  printf '[VEK]\r\nSilent=1\r\nMinutes=%s\r\nLastCheck=%s\r\nQuitTime=0\r\n' "$1" "$2"
  shift 2
  [ $# -gt 0 ] && printf '%s\r\n' "$@"
}

# Writes the settings file of ROW; BI_LOGPATH is where its log goes, and
# BI_KEEP "log" or "pending": where the answer must end up.
make_ini() {  # ROW
  BI_LOGPATH=$LOG BI_KEEP=log
  case $1 in
    binary) head -c 65536 /dev/urandom >"$INI" ;;
    ten_mb)
      { ini_vek 60 $BI_OLD "[Padding]"
        yes "$(printf 'p%.0s' {1..1000})" | head -n 10480 | sed 's/^/k=/; s/$/\r/'
      } >"$INI" ;;
    sections)  # the program's own section last: every look-up passes them all
      { seq 100000 | awk '{ printf "[S%d]\r\nk=v\r\n", $1 }'; ini_vek 60 $BI_OLD; } >"$INI" ;;
    long_line)
      { printf '[VEK]\r\nComment='; head -c 1048576 /dev/zero | tr '\0' 'y'
        printf '\r\nMinutes=60\r\nLastCheck=%s\r\n' $BI_OLD; } >"$INI" ;;
    nul_bytes) printf '[VEK]\r\nMin\0utes=5\r\nLastCheck=1000\0000000\r\n[Latest]\r\nJob0=a\0b\r\n' >"$INI" ;;
    utf16) ini_vek 60 $BI_OLD "[Latest]" "Job0=old" | iconv -f UTF-8 -t UTF-16 >"$INI" ;;
    minutes_huge) ini_vek 99999999999999999999 $BI_OLD >"$INI" ;;
    minutes_below_int) ini_vek -2147483649 $BI_OLD >"$INI" ;;
    log_is_folder)
      BI_LOGPATH=$HOME/a-folder BI_KEEP=pending
      mkdir -p "$BI_LOGPATH"
      ini_vek 60 $BI_OLD "LogFile=$BI_LOGPATH" >"$INI" ;;
    log_is_device)
      BI_LOGPATH=/dev/full BI_KEEP=pending
      ini_vek 60 $BI_OLD "LogFile=$BI_LOGPATH" >"$INI" ;;
    log_path_too_long)
      BI_LOGPATH=$HOME/$(printf 'd%.0s' {1..300}).log BI_KEEP=pending
      ini_vek 60 $BI_OLD "LogFile=$BI_LOGPATH" >"$INI" ;;
    log_missing_folder)
      BI_LOGPATH=$HOME/nowhere/vek.log BI_KEEP=pending
      ini_vek 60 $BI_OLD "LogFile=$BI_LOGPATH" >"$INI" ;;
    long_job) ini_vek 60 $BI_OLD "[Latest]" "Job0=$(printf 'z%.0s' {1..300})" >"$INI" ;;
    control_job) ini_vek 60 $BI_OLD "[Latest]" $'Job0=tab\there\x01\x1b\x7f' "Job1=plain" >"$INI" ;;
  esac
}

# Every entry under the scenario's home, runtime and scratch folders, but
# those the program may write: its settings, its logs, the folders it makes
# for them, its lock and socket.
other_files() {  # [ALLOWED_PATH...]
  local allowed=("$INI" "$LOG" "$HOME/.local/" "$HOME/.local/share/" "$(dirname "$LOG")/"
                 "$XDG_RUNTIME_DIR/vek.lock" "$XDG_RUNTIME_DIR/vek.socket" "$@")
  find "$HOME" "$XDG_RUNTIME_DIR" "$TMPDIR" \( -type d -printf '%p/\n' \) -o -printf '%p %y %s %T@\n' |
    BI_ALLOWED=$(printf '%s\n' "${allowed[@]}") awk '
      BEGIN { n = split(ENVIRON["BI_ALLOWED"], x, "\n"); for (i = 1; i <= n; i++) ok[x[i]] = 1 }
      { p = $0; sub(/ [a-z] [0-9]+ [0-9.]+$/, "", p); if (!(p in ok)) print }' | sort
}

# The records waiting in [Pending] for the log, one value a line.
pending_values() {
  tr -d '\r' <"$INI" | awk '/^\[/ { on = ($0 == "[Pending]") } on && /^Record[0-9]+=/ { sub(/^[^=]*=/, ""); print }'
}

# Polls the prompt through AT-SPI until its field takes input.
wait_live() {
  local i
  for ((i = 0; i < 40; i++)); do
    read_prompt 5
    [ "$(val answer.enabled)" = 1 ] && return 0
    sleep 0.1
  done
  return 1
}

# The answer of ROW in the log (last line ends with TAB + TEXT) or waiting
# in [Pending] ("A<moment> TEXT", the moment within the row's run), waited
# for up to CHECK_WAIT seconds: the program writes it a moment after its
# prompt has gone.
expect_kept() {  # ROW TEXT BEFORE
  if wait_until "$CHECK_WAIT" kept "${@:2}"; then
    pass "$1: $CHECK_SEEN"
  else
    miss "$1: $CHECK_SEEN (after ${CHECK_WAIT} s)"
  fi
  if [ "$BI_KEEP" = pending ] && [ "$BI_LOGPATH" != /dev/full ] && [ -f "$BI_LOGPATH" ]; then
    miss "$1: a file appeared at the LogFile path"
  fi
}

kept() {  # TEXT BEFORE: CHECK_SEEN says where the answer is, or what was found
  local tail_line values v moment
  if [ "$BI_KEEP" = log ]; then
    tail_line=$(tail -c 300 "$BI_LOGPATH" 2>/dev/null | tail -n 1)
    CHECK_SEEN="last log line: '$tail_line'"
    [[ $tail_line == *$'\t'"$1"$'\r' ]] && CHECK_SEEN=logged
    [ "$CHECK_SEEN" = logged ]
    return
  fi
  values=$(pending_values)
  v=$(grep -a -F -- " $1\"" <<<"$values" | tail -n 1)
  moment=${v#\"A}
  moment=${moment%% *}
  CHECK_SEEN="not waiting in [Pending]: $(printf '%s|' "$values")"
  # Stamped after BEFORE, and before it is seen.
  if [[ $moment =~ ^[0-9]+$ ]] && ((moment >= $2 && moment <= $(now))) && [ "$v" = "\"A$moment $1\"" ]; then
    CHECK_SEEN="waits in [Pending] ($v)"
    return 0
  fi
  return 1
}

# One row: the settings file, the start, the prompt in time, an answer
# typed and logged, then "Stop" from a second start.
run_row() {  # ROW
  # ASCII typed (xdotool may lose a non-ASCII letter); pastes bring UTF-8.
  local row=$1 typed="answer of $1" t0 ms size0 field
  rm -f "$LOG"
  mkdir -p "$(dirname "$INI")"
  make_ini "$row"
  size0=$(stat -c %s "$INI")
  other_files "$BI_LOGPATH" >"$S/$row.before"
  t0=$(now)
  local start_ns
  start_ns=$(date +%s%N)
  vek_start
  if [ "$row" = minutes_huge ]; then
    # An interval of thousands of years: no prompt comes by itself.
    if wait_prompt 3; then miss "$row: a prompt came by itself"; else pass "$row: no prompt by itself"; fi
    start_ns=$(date +%s%N)
    vek_second
    expect_eq "$row: the second start hands over" "$SECOND_RC" 0
  fi
  if ! wait_prompt 20; then
    miss "$row: no prompt within 20 s"
    vek_alive || miss "$row: the program ended (see vek.log)"
    return
  fi
  ms=$((($(date +%s%N) - start_ns) / 1000000))
  say "$row: start to prompt $ms ms"
  ((ms <= 20000)) && pass "$row: prompt in time" || miss "$row: prompt after $ms ms"
  wait_live || { miss "$row: the prompt never took input"; return; }
  field=$(val field)
  case $row in
    long_job) ((${#field} <= 79)) && pass "$row: remembered answer shown cut (${#field} bytes)" ||
      miss "$row: field holds ${#field} bytes" ;;
  esac
  keys alt+w ctrl+a BackSpace
  type_text "$typed"
  expect_prompt "$row: typed" "$typed" field
  local t_l
  t_l=$(now)
  keys alt+l
  wait_no_prompt 10 || { miss "$row: Log this did not close the prompt"; return; }
  expect_kept "$row" "$typed" "$t0"
  vek_alive && pass "$row: keeps running" || miss "$row: ended after the answer"
  case $row in
    minutes_huge) expect_output "$row: Minutes clamped to the int range" 2147483647 mark Minutes ;;
    minutes_below_int) expect_output "$row: Minutes clamped to the int range" -2147483648 mark Minutes ;;
    ten_mb | sections | long_line)
      # The marks come last: the file is whole once they are in.
      wait_marks "$t_l"
      local size1
      size1=$(stat -c %s "$INI")
      ((size1 >= size0)) && pass "$row: the rest of the file kept ($size0 -> $size1 bytes)" ||
        miss "$row: the settings file shrank from $size0 to $size1 bytes" ;;
  esac
  vek_second
  wait_prompt 10 || { miss "$row: the second start opened no prompt"; return; }
  keys alt+s
  vek_wait_exit 10 || { miss "$row: Stop did not end the program"; return; }
  wait "$VEK_PID"
  expect_eq "$row: exit code after Stop" "$?" 0
  other_files "$BI_LOGPATH" >"$S/$row.after"
  local extra
  extra=$(diff "$S/$row.before" "$S/$row.after" | grep '^[<>]' | head -5)
  [ -z "$extra" ] && pass "$row: nothing else written" || miss "$row: other files: $extra"
}

# A paste into the field of a running program opened by a second start:
# PASTE is clipowner's arguments. BI_LOGGED is the answer's part of the
# one record it must leave, its CR LF taken off.
paste_row() {  # NAME PASTE...
  local name=$1 t0 t1 lines
  shift
  rm -f "$LOG"
  vek_second
  wait_prompt 10 || { miss "$name: no prompt"; return; }
  bg clipowner "$LE_WORK/clipowner" "$@"
  local clip=$LE_LAST
  wait_for 5 grep -q '^ready' "$S/clipowner.log" || { miss "$name: nothing on the clipboard"; return; }
  keys ctrl+a BackSpace ctrl+v
  t0=$(date +%s%N)
  keys alt+l
  wait_no_prompt 30 || { miss "$name: Log this did not close the prompt"; return; }
  t1=$(date +%s%N)
  say "$name: the prompt closed $(((t1 - t0) / 1000000)) ms after Log this"
  end_pid "$clip"
  : >"$S/clipowner.log"
  # The record comes in one write, a moment after the prompt has gone.
  wait_until "$CHECK_WAIT" test -s "$LOG" || miss "$name: nothing in the log"
  lines=$(tr -cd '\n' <"$LOG" | wc -c)
  expect_eq "$name: one record, one line" "$lines/$(tr -cd '\r' <"$LOG" | wc -c)" 1/1
  BI_LOGGED=$(tr -d '\r\n' <"$LOG")
  BI_LOGGED=${BI_LOGGED#*$'\t'}
  say "$name: logged as '$(printf '%q' "$BI_LOGGED")'"
  vek_alive && pass "$name: keeps running" || miss "$name: ended after the answer"
}

scenario() {
  x11_tray
  export TMPDIR=$S/tmp
  mkdir -p "$TMPDIR"
  # The accessibility bus (and the dconf file it makes) up before the first
  # listing: it belongs to the session, not to the program.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >>"$S/atspi.log" 2>&1 || miss "no accessibility bus"
  wait_for 5 test -e "$XDG_RUNTIME_DIR/dconf/user"
  local row
  for row in binary nul_bytes utf16 minutes_huge minutes_below_int log_is_folder log_is_device \
             log_path_too_long log_missing_folder long_job control_job ten_mb sections long_line; do
    run_row "$row"
    vek_alive && { end_pid "$VEK_PID"; wait "$VEK_PID" 2>/dev/null; }
  done

  # Pastes into a program that asked a moment ago (no automatic prompt).
  ini_vek 60 "$(now)" >"$INI"
  vek_start
  wait_for 5 has_x11_icon || miss "the icon did not dock"
  paste_row "tab and line break" $'Zürich\tbesuchen\r\nsecond line'
  case $BI_LOGGED in
    Zürich$'\t'besuchen*) pass "pasted tab and line break: the tab kept, no line break in the record" ;;
    *) miss "pasted tab and line break: logged as '$BI_LOGGED'" ;;
  esac
  paste_row "100 000 characters" -n 100000
  expect_eq "100 000 characters: cut to 79 bytes" "${#BI_LOGGED}" 79
  vek_second
  wait_prompt 10 || fail "the second start opened no prompt"
  keys alt+s
  vek_wait_exit 10 || fail "Stop did not end the program"
  wait "$VEK_PID"
  expect_eq "exit code after Stop" "$?" 0
}
