# Harness for the end-to-end scenarios: the shipped VEK.EXE under Wine in
# Xvfb, watched and driven by our test driver. Sourced by run.sh.
#
# Each scenario gets a fresh Wine prefix (a copy of one template made per
# test run) and its own X display, so scenarios run in parallel without
# seeing each other's windows. Everything a scenario starts is ended when it
# finishes, fails or runs out of time (wineserver -k for its prefix, then its
# Xvfb and helpers by PID).
#
# Scenario scripts define `scenario` and use the helpers below; checks
# record a failure and go on, so one run shows every difference; `fail`
# ends the scenario at once.

# A POSIX zone string: Wine's Win32 time functions and msvcrt's localtime()
# both honour it, and being an hour or two off UTC it exposes a stamp taken
# in the wrong zone.
E2E_TZ='CET-1CEST,M3.5.0,M10.5.0/3'
E2E_CONVERT=/usr/bin/convert  # imagemagick's, whatever else is on PATH

e2e_wine_env() {
  export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export TZ=$E2E_TZ LC_ALL=C
  unset LANG LANGUAGE
}

# ---------------------------------------------------------------- template

# Builds WORK/template once per test run: a 32-bit prefix with Wine's
# virtual desktop at the Xvfb screen size (a taskbar with a tray, real
# window management, no 2 s stalls on hiding windows), the fonts the
# dialogs are measured in, and a stand-in web browser that records what it
# is asked to open (also a page: .html is assigned to the browser, as on
# Windows; Wine leaves it unassigned without its own HTML engine); a crash
# ends the crashed program at once with a backtrace on its error output
# instead of waiting in a crash dialog. Also builds the bell counter when
# the X headers exist.
e2e_make_template() {
  local tpl=$E2E_WORK/template
  e2e_wine_env
  rm -rf "$tpl"
  mkdir -p "$tpl"
  export WINEPREFIX=$tpl/prefix
  unset DISPLAY
  # The same prefix as the run script's (virtual desktop, Wine's fonts),
  # plus what only the tests want: the stand-in browser, no crash dialog.
  "$E2E_HERE/../../scripts/wine-gui-prefix.sh" "$WINEPREFIX" 800x600 >"$tpl/wineboot.log" 2>&1 \
    || { echo "wineboot failed" >&2; return 1; }
  cat >"$tpl/settings.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\WineBrowser]
"Browsers"="vek-e2e-browser"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CLASSES_ROOT\.html]
@="htmlfile"
EOF
  wine regedit /S "$(winepath_of "$tpl/settings.reg")" >>"$tpl/wineboot.log" 2>&1
  wineserver -w
  if [ -f /usr/include/X11/XKBlib.h ] && cc -O2 -Wall -Wextra -o "$tpl/bellwatch" "$E2E_HERE/bellwatch.c" -lX11 2>"$tpl/bellwatch.log"; then
    :
  else
    echo "note: no X development headers (libx11-dev): beeps are not counted" >"$tpl/bellwatch.log"
  fi
  touch "$tpl/ready"
}

winepath_of() {  # a Unix path as Wine sees it through drive Z:
  printf 'Z:%s' "${1//\//\\}"
}

# The DLLs are most of a prefix's 600 MB and nothing writes them: link
# them, copy the rest (registry, user folders) so no scenario changes
# another's.
e2e_copy_template() {
  local from=$E2E_WORK/template/prefix to
  mkdir -p "$1/drive_c/windows"
  to=$(cd "$1" && pwd)
  (cd "$from" && find . -mindepth 1 -maxdepth 1 ! -name drive_c -exec cp -a {} "$to/" \;)
  (cd "$from/drive_c" && find . -mindepth 1 -maxdepth 1 ! -name windows -exec cp -a {} "$to/drive_c/" \;)
  (cd "$from/drive_c/windows" && find . -mindepth 1 -maxdepth 1 ! -name system32 -exec cp -a {} "$to/drive_c/windows/" \;)
  cp -al "$from/drive_c/windows/system32" "$to/drive_c/windows/system32"
}

# ---------------------------------------------------------------- scenario frame

E2E_BG_PIDS=()

# shellcheck source=../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/checks.sh"

# Ends a process this shell started, if it still runs: by PID, and only
# while it is still our child (an ended one's number may belong to someone
# else by now); TERM first, KILL if it lingers.
stop_child() {  # PID
  local pid=$1 i
  [ -n "$pid" ] || return 0
  for ((i = 0; i < 40; i++)); do
    [ "$(awk '{ print $4 }' "/proc/$pid/stat" 2>/dev/null)" = "$$" ] || return 0
    if [ "$i" -eq 0 ]; then kill "$pid" 2>/dev/null; elif [ "$i" -eq 20 ]; then kill -9 "$pid" 2>/dev/null; fi
    sleep 0.05
  done
}

e2e_cleanup() {
  local rc=$?
  # The watchdog's signal may still come; nothing may cut the clean-up short.
  trap '' TERM INT
  trap - EXIT
  stop_child "${E2E_WATCHDOG:-}"
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    wineserver -k 2>/dev/null
    timeout 20 wineserver -w 2>/dev/null
  fi
  local pid
  for pid in "${E2E_BG_PIDS[@]}"; do stop_child "$pid"; done
  stop_child "${E2E_BELLWATCH:-}"
  stop_child "${E2E_XVFB:-}"
  if [ -f "$S/timed-out" ]; then
    say "FAIL: scenario ran out of time (${E2E_TIME_LIMIT}s)"
    rc=1
  fi
  [ "$CHECK_FAILS" -gt 0 ] && rc=1
  # The program's files stay as artefacts; the prefix (some 60 MB) only
  # when something failed.
  if [ -n "${VEK_DIR:-}" ] && [ -d "$VEK_DIR" ]; then
    mkdir -p "$S/files"
    cp -p "$VEK_DIR"/*.INI "$VEK_DIR"/*.LOG "$S/files/" 2>/dev/null
  fi
  if [ "$rc" -eq 0 ]; then
    rm -rf "$WINEPREFIX"
    say "PASS $E2E_NAME"
  else
    say "FAILED $E2E_NAME ($CHECK_FAILS failed checks)"
  fi
  exit "$rc"
}

# Sets up the scenario's prefix, folder and display; called by run.sh.
e2e_begin() {
  E2E_NAME=$1
  S=${E2E_OUT:-$E2E_WORK}/$E2E_NAME
  e2e_wine_env
  if [ -d "$S/prefix" ]; then  # a left-over of an interrupted run
    WINEPREFIX=$S/prefix wineserver -k 2>/dev/null
    WINEPREFIX=$S/prefix timeout 20 wineserver -w 2>/dev/null
  fi
  rm -rf "$S"
  mkdir -p "$S"
  : >"$S/scenario.log"
  export WINEPREFIX=$S/prefix
  trap e2e_cleanup EXIT
  trap 'exit 1' TERM INT
  e2e_copy_template "$WINEPREFIX" || fail "cannot copy the template prefix"

  # The program's folder, as a user would unpack it.
  VEK_DIR=$WINEPREFIX/drive_c/vek
  VEK_WIN='C:\vek\VEK.EXE'
  VEK_WIN_DIR='C:\vek'
  INI=$VEK_DIR/VEK.INI
  LOG=$VEK_DIR/VEK.LOG
  mkdir -p "$VEK_DIR"
  cp "$E2E_EXE" "$VEK_DIR/VEK.EXE"

  # The stand-in browser: winebrowser finds it on PATH.
  mkdir -p "$S/bin"
  cat >"$S/bin/vek-e2e-browser" <<EOF
#!/bin/sh
printf '%s\n' "\$*" >>"$S/browser.txt"
EOF
  chmod +x "$S/bin/vek-e2e-browser"
  export PATH=$S/bin:$PATH

  # The display: Xvfb picks a free number and writes it to fd 3 once it
  # accepts clients, which is race-free among parallel scenarios.
  # No reset when the last client goes: a reset just as the clean-up ends
  # the Wine processes would swallow the signal that ends Xvfb.
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$S/display" 2>"$S/xvfb.log" &
  E2E_XVFB=$!
  local i
  for ((i = 0; i < 200; i++)); do
    grep -q '^[0-9]' "$S/display" 2>/dev/null && break
    sleep 0.05
  done
  grep -q '^[0-9]' "$S/display" || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$S/display")

  # The watchdog holds no output open, and takes its sleep with it when
  # it is ended, so nothing outlives the scenario.
  (
    trap 'kill $nap 2>/dev/null; exit 0' TERM
    sleep "$E2E_TIME_LIMIT" &
    nap=$!
    wait $nap
    touch "$S/timed-out"
    wineserver -k
    kill -TERM $$
  ) </dev/null >/dev/null 2>&1 &
  E2E_WATCHDOG=$!

  if [ -x "$E2E_WORK/template/bellwatch" ]; then
    "$E2E_WORK/template/bellwatch" >"$S/bells.txt" 2>"$S/bellwatch.log" &
    E2E_BELLWATCH=$!
    for ((i = 0; i < 100; i++)); do
      grep -q ready "$S/bells.txt" 2>/dev/null && break
      sleep 0.05
    done
  fi

  # Start the desktop and its tray before the program, as on a real
  # session: an icon added before the tray exists would not show. On a
  # heavily loaded machine Wine now and then fails to start its desktop
  # (no explorer runs); a fresh start of the prefix's server fixes that.
  local attempt
  for attempt in 1 2 3; do
    drv_soft <<'EOF' && break
wait-window taskbar Shell_TrayWnd - 30000
tray tray
EOF
    say "note: no desktop after 30 s (attempt $attempt), restarting the prefix's server"
    wineserver -k
    timeout 20 wineserver -w
  done
  [ "$(val taskbar)" = 1 ] || fail "Wine's desktop does not start"
  [ "$(val tray)" = none ] || fail "the tray is not empty before the program starts"
  say "scenario $E2E_NAME on display $DISPLAY, prefix $WINEPREFIX"
}

# ---------------------------------------------------------------- driver

# Runs one batch of driver commands from stdin. The output is kept in
# DRV_OUT (read it with `val`) and in the scenario's log; a batch that
# fails ends the scenario.
drv() {
  drv_soft || fail "driver: $(grep '^error=' <<<"$DRV_OUT" | tail -1)"
}

drv_soft() {  # the same, but a failed batch only returns non-zero
  local rc
  DRV_OUT=$(wine "$E2E_DRIVER" 2>>"$S/driver.err")
  rc=$?
  printf '%s\n' "$DRV_OUT" >>"$S/driver.log"
  [ -f "$S/timed-out" ] && fail "ran out of time"
  return $rc
}

# The same in the background, for watching the program from its start:
# returns once the driver is up. `drv_join NAME` waits for it.
drv_bg() {  # NAME, batch on stdin (without the leading `ready`)
  local name=$1 i
  { echo ready; cat; } >"$S/$name.in"
  wine "$E2E_DRIVER" <"$S/$name.in" >"$S/$name.out" 2>>"$S/driver.err" &
  eval "DRV_BG_$name=$!"
  E2E_BG_PIDS+=($!)
  for ((i = 0; i < 600; i++)); do
    grep -q '^ready=1' "$S/$name.out" 2>/dev/null && return
    sleep 0.05
  done
  fail "the driver did not start"
}

drv_join() {
  local name=$1 pid rc
  eval "pid=\$DRV_BG_$name"
  wait "$pid"
  rc=$?
  DRV_OUT=$(cat "$S/$name.out")
  printf '%s\n' "$DRV_OUT" >>"$S/driver.log"
  [ $rc -eq 0 ] || fail "driver ($name): $(grep '^error=' <<<"$DRV_OUT" | tail -1)"
}

val() {  # KEY: its last value in the last driver output
  awk -v k="$1=" 'index($0, k) == 1 { v = substr($0, length(k) + 1) } END { print v }' <<<"$DRV_OUT"
}

secs() { printf '%s' "${1%.*}"; }  # whole seconds of a driver clock value

# The moments around a prompt's close in the last batch, from its
# "clock before" and "clock after": whole seconds, with a second's slack
# after. The program stamps and marks a moment after its prompt has gone,
# later on a loaded machine: waits for its marks (so its files are
# written), and the moment they were seen bounds the stamps too.
close_moments() {  # VAR_BEFORE VAR_AFTER
  local from to seen
  from=$(secs "$(val before)")
  to=$(($(secs "$(val after)") + 1))
  wait_marks "$from"
  seen=$(now)
  ((seen > to)) && to=$seen
  printf -v "$1" '%s' "$from"
  printf -v "$2" '%s' "$to"
}

# ---------------------------------------------------------------- the program

# Starts VEK.EXE in its folder, like a double click; extra arguments are
# environment settings for it (e.g. LC_ALL=de_DE.UTF-8).
vek_start() {
  local run=(wine "$VEK_WIN")
  if [ -n "${E2E_SLOW_DISK:-}" ]; then
    # Each write to its log waits first (strace's fault injection), as on a
    # slow disk or a busy machine; what it writes to its settings file
    # after a record comes later with it. (Not each write to the settings
    # file: the profile functions write it a line at a time.)
    run=(strace -f --seccomp-bpf -qq -o /dev/null -P "$VEK_DIR/VEK.LOG"
         -e trace=write,pwrite64,writev
         -e inject=write,pwrite64,writev:delay_enter=$((E2E_SLOW_DISK * 1000)) "${run[@]}")
  fi
  (cd "$VEK_DIR" && exec env "$@" "${run[@]}") >>"$S/vek.out" 2>&1 &
  VEK_PID=$!
  E2E_BG_PIDS+=($VEK_PID)
}

# Starts VEK.EXE (arguments as for vek_start) and waits in one driver batch
# for its hidden window and its normal tray icon; the driver commands on
# stdin follow in the same batch.
vek_start_idle() {
  local more
  more=$(cat)
  vek_start "$@"
  drv <<END
wait-window main VekWindow VEK 30000
wait-tray tray normal 10000
$more
END
}

# For a scenario about the tick, before the program starts: puts the test
# copy (VEK_TICK.EXE, run.sh --tick-exe) in as VEK.EXE with a tick of
# E2E_SHORT_TICK seconds, so the scenario waits seconds, not minutes.
# E2E_TICK is the tick the program then runs on; without the copy, the
# program's own minute.
E2E_SHORT_TICK=5
use_short_tick() {
  if [ -f "${E2E_TICK_EXE:-}" ]; then
    cp "$E2E_TICK_EXE" "$VEK_DIR/VEK.EXE"
    export VEK_TEST_TICK_MS=$((E2E_SHORT_TICK * 1000))
    E2E_TICK=$E2E_SHORT_TICK
  else
    E2E_TICK=60
    say "note: no test copy with a short tick (VEK_TICK.EXE): the tick is the program's minute"
  fi
}

vek_alive() { kill -0 "$VEK_PID" 2>/dev/null; }

# Waits up to SECONDS for the first copy to end; VEK_RC its exit code, or
# "running".
vek_wait_exit() {
  local i
  for ((i = 0; i < $1 * 20; i++)); do
    vek_alive || break
    sleep 0.05
  done
  if vek_alive; then
    VEK_RC=running
  else
    wait "$VEK_PID"
    VEK_RC=$?
  fi
}

# "Stop" in the open prompt, then waits up to 10 s for the program to end
# (VEK_RC).
prompt_stop() {
  drv <<'END'
click-ctl 3
wait-no-prompt gone 5000
END
  vek_wait_exit 10
}

# A second start, waited for; SECOND_RC is its exit code (124: still
# running after 20 s) and SECOND_MS how long it ran. Arguments: settings
# for its environment, then after "--" its command line.
vek_second() {
  local t0 t1 envs=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do envs+=("$1"); shift; done
  [ "${1:-}" = -- ] && shift
  t0=$(date +%s%N)
  (cd "$VEK_DIR" && exec env "${envs[@]}" timeout 20 wine "$VEK_WIN" "$@") >>"$S/vek-second.out" 2>&1
  SECOND_RC=$?
  t1=$(date +%s%N)
  SECOND_MS=$(((t1 - t0) / 1000000))
}

# A second start, which opens the running copy's prompt, then "Stop" in it;
# waits up to 30 s for the program to end (VEK_RC). The bounds are wide:
# the copy may still be writing a large settings file when asked.
vek_second_stop() {
  vek_second
  drv <<'END'
wait-prompt p 30000
click-ctl 3
wait-no-prompt gone 5000
END
  vek_wait_exit 30
}

# The Linux vek-report (VEK_REPORT_NATIVE) a scenario compares with; a
# scenario that needs it fails without it.
need_native_report() {
  [ -x "${VEK_REPORT_NATIVE:-}" ] ||
    fail "no Linux vek-report at '${VEK_REPORT_NATIVE:-}': build the native preset first" \
      "(cmake --preset native && cmake --build --preset native), or name it with -DVEK_REPORT_NATIVE=PATH"
}

# ---------------------------------------------------------------- files

now() { date +%s; }

file_into() {  # VARIABLE FILE: the file's bytes, final line ends kept
  local t=x
  [ -f "$2" ] && t=$(cat "$2"; printf x)
  printf -v "$1" '%s' "${t%x}"
}

# Writes the settings file from lines on stdin, with the CR LF line ends
# the profile functions write.
ini_write() {
  sed 's/$/\r/' >"$INI"
}

# The usual settings file: a [VEK] section with these four values, then
# the further lines given (LogFile, [Latest] and its answers, ...).
ini_vek() {  # SILENT MINUTES LASTCHECK QUITTIME [LINE...]
  local head=("[VEK]" "Silent=$1" "Minutes=$2" "LastCheck=$3" "QuitTime=$4")
  shift 4
  printf '%s\n' "${head[@]}" "$@" | ini_write
}

ini_get() {  # SECTION KEY
  awk -v s="[$1]" -v k="$2=" '
    { sub(/\r$/, "") }
    /^\[/ { in_s = ($0 == s); next }
    in_s && index($0, k) == 1 { print substr($0, length(k) + 1); exit }' "$INI"
}

# The whole settings file, byte for byte, from its lines; a line
# "Key=@LOW-HIGH" accepts a decimal value in that range. Waits up to
# CHECK_WAIT seconds for the file to hold them.
ini_expect() {
  wait_until "$CHECK_WAIT" ini_holds "$@"
  CHECK_WAIT=0 expect_bytes "settings file" "$INI" "$INI_EXPECTED"
}

ini_holds() {  # LINE...: INI_EXPECTED is what the file should hold now
  local actual expected="" line key lo hi v
  file_into actual "$INI"
  for line in "$@"; do
    if [[ $line =~ ^([A-Za-z0-9]+)=@(-?[0-9]+)-(-?[0-9]+)$ ]]; then
      key=${BASH_REMATCH[1]} lo=${BASH_REMATCH[2]} hi=${BASH_REMATCH[3]}
      v=$(grep -a "^$key=" <<<"$actual" | head -1 | tr -d '\r')
      v=${v#*=}
      if [[ $v =~ ^-?[0-9]+$ ]] && ((v >= lo && v <= hi)); then line="$key=$v"; fi
    fi
    expected+="$line"$'\r\n'
  done
  INI_EXPECTED=$expected
  [ "$actual" == "$expected" ]
}

# A value of the settings file that comes a moment after an action.
expect_ini() {  # DESCRIPTION SECTION KEY EXPECTED
  expect_output "$1" "$4" ini_get "$2" "$3"
}

# LastCheck and QuitTime, the last writes after every prompt, both the same
# moment at or after SINCE: the program is done with that prompt's files.
# SINCE must lie after the marks the file held before that prompt (a
# second later at least), or the old marks would pass for the new ones.
marks_since() {  # SINCE
  local lc qt
  lc=$(ini_get VEK LastCheck) qt=$(ini_get VEK QuitTime)
  CHECK_SEEN="LastCheck=$lc QuitTime=$qt"
  [[ $lc =~ ^[0-9]+$ ]] && ((lc >= $1)) && [ "$qt" = "$lc" ]
}

# Waits for those marks; checks that something did not happen after a
# prompt come after this.
wait_marks() {  # SINCE
  wait_until "$CHECK_WAIT" marks_since "$1" ||
    miss "no time marks at or after $1 within ${CHECK_WAIT} s: $CHECK_SEEN"
}

# The log's time stamp of a moment, computed here independently.
stamp() {
  LC_ALL=C TZ=$E2E_TZ date -d "@$1" '+%a %b %d %H:%M:%S %Y'
}

answer_field() {  # MOMENT TEXT: what the log holds for an answer given then
  if [ "$(LC_ALL=C TZ=$E2E_TZ date -d "@$1" +%m%d)" = 0401 ]; then
    printf 'Having great fun (%s)' "$2"
  else
    printf '%s' "$2"
  fi
}

# The whole log, byte for byte, from its records: "quit MOMENT" for a quit
# marker, "away LOW HIGH" and "paused LOW HIGH" for an away or pause marker
# stamped in LOW..HIGH, "answer LOW HIGH TEXT" for an answer given at a moment in
# LOW..HIGH (the stamp in the file picks the moment); LOG_HEAD, if set, is
# what comes before them. Waits up to CHECK_WAIT seconds for the log to
# hold them.
log_expect() {
  wait_until "$CHECK_WAIT" log_holds "$@"
  CHECK_WAIT=0 expect_bytes "activity log" "$LOG" "$LOG_EXPECTED"
}

log_holds() {  # RECORD...: LOG_EXPECTED is what the log should hold now
  local actual expected=${LOG_HEAD:-} rec t t0 t1 text got pick
  file_into actual "$LOG"
  for rec in "$@"; do
    case $rec in
      quit\ *)
        expected+="$(stamp "${rec#quit }")"$'\t-quit-\r\n\r\n'
        ;;
      away\ * | paused\ * | back\ *)
        read -r text t0 t1 <<<"$rec"
        got=${actual:${#expected}:24}
        pick=$t0
        for ((t = t0; t <= t1; t++)); do
          [ "$(stamp "$t")" == "$got" ] && pick=$t
        done
        expected+="$(stamp "$pick")"$'\t'"-$text-"$'\r\n\r\n'
        ;;
      answer\ *)
        read -r _ t0 t1 text <<<"$rec"
        got=${actual:${#expected}:24}
        pick=$t0
        for ((t = t0; t <= t1; t++)); do
          [ "$(stamp "$t")" == "$got" ] && pick=$t
        done
        expected+="$(stamp "$pick")"$'\t'"$(answer_field "$pick" "$text")"$'\r\n'
        ;;
    esac
  done
  LOG_EXPECTED=$expected
  [ -f "$LOG" ] && [ "$actual" == "$expected" ]
}

expect_no_log() {
  if [ -e "$LOG" ]; then miss "no log expected, found: $(od -c "$LOG" | head -5)"; else pass "no log file"; fi
}

# ---------------------------------------------------------------- beeps

E2E_BELL_MARK=0

bells() {
  if [ -z "${E2E_BELLWATCH:-}" ]; then echo -1; return; fi
  grep -c '^bell' "$S/bells.txt"
}

bells_mark() { E2E_BELL_MARK=$(bells); }

# Wine sends a beep to the X server only when the program next draws, so
# give it a moment; then the count since the mark must be N exactly.
expect_bells() {  # DESCRIPTION N
  if [ -z "${E2E_BELLWATCH:-}" ]; then
    say "skip: $1 (beeps are not counted without libx11-dev)"
    return
  fi
  local i n
  for ((i = 0; i < 30; i++)); do
    n=$(($(bells) - E2E_BELL_MARK))
    ((n >= $2)) && break
    sleep 0.1
  done
  sleep 0.3
  n=$(($(bells) - E2E_BELL_MARK))
  expect_eq "$1" "$n" "$2"
}

# ---------------------------------------------------------------- screen

# A screenshot kept with the scenario's artefacts; RECT (left top right
# bottom) crops it.
shot() {  # NAME [RECT]
  local file=$S/$1.png
  import -window root "$S/screen-$1.png" 2>>"$S/scenario.log" || { miss "screenshot $1"; return; }
  if [ -n "${2:-}" ]; then
    read -r l t r b <<<"$2"
    "$E2E_CONVERT" "$S/screen-$1.png" -crop "$((r - l))x$((b - t))+$l+$t" +repage "$file"
    rm -f "$S/screen-$1.png"
  else
    mv "$S/screen-$1.png" "$file"
  fi
  say "screenshot: $file"
}

# Pixels of one colour (as imagemagick writes it, e.g. #0000FF) in a part
# of a screenshot.
count_colour() {  # PNG "LEFT TOP RIGHT BOTTOM" COLOUR
  local l t r b
  read -r l t r b <<<"$2"
  "$E2E_CONVERT" "$1" -crop "$((r - l))x$((b - t))+$l+$t" +repage txt:- | grep -ci " $3 "
}

# ---------------------------------------------------------------- the prompt

# Dialog units to pixels the way the dialog manager converts them.
dlu_x() { echo $((($1 * E2E_BUX * 2 + 4) / 8)); }
dlu_y() { echo $((($1 * E2E_BUY * 2 + 8) / 16)); }

font_units() {
  drv <<'EOF'
font f
EOF
  E2E_BUX=$(val f.x) E2E_BUY=$(val f.y)
}

# Checks the layout and looks of the prompt in the last `prompt KEY` dump:
# place, size, styles and the controls' places.
expect_prompt_layout() {  # KEY
  local k=$1 out=$DRV_OUT
  [ -n "${E2E_BUX:-}" ] || font_units
  DRV_OUT=$out
  local style
  expect_eq "prompt caption" "$(val $k.caption)" "Vek"
  expect_eq "prompt class" "$(val $k.class)" "#32770"
  style=$(($(val $k.style)))
  expect_eq "prompt is pop-up, visible, captioned, modal frame, system-modal, own font" \
    $((style & 0x90C000C2)) $((0x90C000C2))
  expect_eq "prompt has no system menu (no close box)" $((style & 0x00080000)) 0
  expect_eq "prompt is topmost" "$(val $k.topmost)" 1
  read -r ox oy <<<"$(val $k.client_origin)"
  read -r _ _ cw ch <<<"$(val $k.client)"
  expect_near "prompt x at 100 dialog units" "$ox" "$(dlu_x 100)" 1
  expect_near "prompt y at 100 dialog units" "$oy" "$(dlu_y 100)" 1
  expect_near "prompt width 240 dialog units" "$cw" "$(dlu_x 240)" 1
  expect_near "prompt height 65 dialog units" "$ch" "$(dlu_y 65)" 1
  local spec id x y w h l t r b
  # id x y width height (height 0: not checked; the combo's is its edit's)
  for spec in "65535 2 5 225 10" "1003 4 16 232 0" "1 26 36 52 16" "2 94 36 52 16" \
    "3 162 36 52 16" "1001 22 55 68 8"; do
    read -r id x y w h <<<"$spec"
    read -r l t r b <<<"$(val "$k.ctl.$id.rect")"
    expect_near "control $id left" "$l" "$(dlu_x "$x")" 1
    expect_near "control $id top" "$t" "$(dlu_y "$y")" 1
    expect_near "control $id width" $((r - l)) "$(dlu_x "$w")" 1
    [ "$h" -gt 0 ] && expect_near "control $id height" $((b - t)) "$(dlu_y "$h")" 1
  done
  read -r l t r b <<<"$(val "$k.ctl.1002.rect")"
  expect_near "logo left" "$l" 0 1
  expect_near "logo top" "$t" "$(dlu_y 44)" 1
  style=$(($(val $k.ctl.1003.style)))
  expect_eq "answer field is a drop-down combo box" $((style & 3)) 2
  expect_eq "answer list not sorted" $((style & 0x100)) 0
  expect_eq "answer field does not scroll sideways" $((style & 0x40)) 0
  expect_eq "button 1 is the default button" $(($(val $k.ctl.1.style) & 0xF)) 1
  expect_eq "link reports clicks" $(($(val $k.ctl.1001.style) & 0x100)) $((0x100))
  expect_eq "logo reports clicks" $(($(val $k.ctl.1002.style) & 0x100)) $((0x100))
  expect_eq "logo is an icon" $(($(val $k.ctl.1002.style) & 0x1F)) 3
}

expect_prompt_texts() {  # KEY LANGUAGE (en or de)
  local k=$1 q l d s
  shift
  if [ "$1" = de ]; then
    q="&Was machen Sie gerade?" l="&Speichern" d="&Ignorieren" s="&Beenden"
  else
    q="&What are you doing now?" l="&Log this" d="&Don't log this" s="&Stop"
  fi
  expect_eq "question text ($1)" "$(val $k.ctl.65535.text)" "$q"
  expect_eq "button 1 text ($1)" "$(val $k.ctl.1.text)" "$l"
  expect_eq "button 2 text ($1)" "$(val $k.ctl.2.text)" "$d"
  expect_eq "button 3 text ($1)" "$(val $k.ctl.3.text)" "$s"
  [ -n "$(val $k.ctl.1001.text)" ] && pass "link shows a host name ($(val $k.ctl.1001.text))" ||
    miss "link label is empty"
}

# Answer field and buttons in the last dump: ENABLED (1 or 0) for all four;
# the question, the link and the logo are never disabled.
expect_live() {  # KEY ENABLED WHEN
  local k=$1 id
  shift
  for id in 1003 1 2 3; do
    expect_eq "control $id enabled=$1 $2" "$(val "$k.ctl.$id.enabled")" "$1"
  done
  for id in 65535 1001 1002; do
    expect_eq "control $id enabled $2" "$(val "$k.ctl.$id.enabled")" 1
  done
}
