# Harness for the Linux program's end-to-end scenarios: the installed vek
# under Xvfb, with a real tray host or none, driven as a user would (xdotool
# clicks and keys, D-Bus Activate, AT-SPI reads). Sourced by run.sh.
#
# Each scenario has its own X display, session bus, HOME and runtime
# folder, so scenarios run in parallel. Every process a scenario starts
# carries VEK_E2E_MARK in its environment (also what the bus starts on
# demand, such as the accessibility bus); the clean-up ends each of them by
# PID, TERM first, then KILL, and fails the scenario if one survives.
#
# Checks record a failure and go on; `fail` ends the scenario at once.

LE_PY=/usr/bin/python3  # Debian's, with pyatspi and gi

# shellcheck source=../../support/checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/checks.sh"

# Polls COMMAND until it succeeds, up to SECONDS; its output is dropped.
wait_for() {  # SECONDS COMMAND...
  wait_until "$1" quietly "${@:2}"
}

quietly() { "$@" >/dev/null 2>&1; }

# ---------------------------------------------------------------- processes

LE_PIDS=()
bg() {  # LOGNAME COMMAND...: starts COMMAND in the background, marked
  local log=$1
  shift
  "$@" >>"$S/$log.log" 2>&1 &
  LE_LAST=$!
  LE_PIDS+=("$LE_LAST")
}

# shellcheck source=../../support/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../support/processes.sh"

le_cleanup() {
  local rc=$? pid left i
  trap '' TERM INT
  trap - EXIT
  # What the clean-up runs must not carry the mark it looks for.
  export -n VEK_E2E_MARK
  kill "$LE_WATCHDOG" 2>/dev/null
  # The program first, then the hosts, the bus and the display.
  for pid in $(printf '%s\n' "${LE_PIDS[@]}" | tac); do end_pid "$pid"; done
  for pid in $(marked_pids "VEK_E2E_MARK=$VEK_E2E_MARK"); do
    [ "$pid" = "$LE_WATCHDOG" ] || end_pid "$pid"
  done
  for ((i = 0; i < 40; i++)); do
    left=$(marked_pids "VEK_E2E_MARK=$VEK_E2E_MARK" | grep -vx "${LE_WATCHDOG:-x}" | tr '\n' ' ')
    [ -z "$left" ] && break
    sleep 0.05
  done
  [ -n "$left" ] && { say "FAIL: processes left: $left"; rc=1; }
  [ -f "$S/timed-out" ] && { say "FAIL: ran out of time (${LE_TIME_LIMIT}s)"; rc=1; }
  [ "$CHECK_FAILS" -gt 0 ] && rc=1
  mkdir -p "$S/files"
  cp -p "$HOME/.config/vek/vek.ini" "$HOME/.local/share/vek/vek.log" "$S/files/" 2>/dev/null
  if [ "$rc" -eq 0 ]; then say "PASS $LE_NAME"; else say "FAILED $LE_NAME ($CHECK_FAILS failed checks)"; fi
  exit "$rc"
}

# The scenario's folder, home, display and session bus.
le_begin() {
  LE_NAME=$1
  S=${LE_OUT:-$LE_WORK}/$LE_NAME
  rm -rf "$S"
  mkdir -p "$S/home" "$S/runtime"
  chmod 700 "$S/runtime"
  : >"$S/scenario.log"
  export VEK_E2E_MARK="$S/$$"
  export HOME=$S/home XDG_RUNTIME_DIR=$S/runtime
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CURRENT_DESKTOP DESKTOP_SESSION SESSION_MANAGER
  export LC_ALL=C.UTF-8 TZ='CET-1CEST,M3.5.0,M10.5.0/3'
  unset LANG LANGUAGE
  # Qt exposes its widgets to AT-SPI only when asked to.
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
  INI=$HOME/.config/vek/vek.ini
  LOG=$HOME/.local/share/vek/vek.log
  trap le_cleanup EXIT
  trap 'exit 1' TERM INT

  (
    trap 'kill $nap 2>/dev/null; exit 0' TERM
    sleep "$LE_TIME_LIMIT" &
    nap=$!
    wait $nap
    touch "$S/timed-out"
    kill -TERM $$
  ) </dev/null >/dev/null 2>&1 &
  LE_WATCHDOG=$!

  # Xvfb picks a free display and names it on fd 3: race-free in parallel.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$S/display" 2>>"$S/xvfb.log" &
  LE_PIDS+=($!)
  wait_for 10 grep -q '^[0-9]' "$S/display" || fail "Xvfb did not start"
  export DISPLAY=:$(head -1 "$S/display")
  dbus-daemon --session --nofork --print-address=3 3>"$S/bus" 2>>"$S/dbus.log" &
  LE_PIDS+=($!)
  wait_for 10 grep -q '^unix' "$S/bus" || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$S/bus")
  if [ -x "$LE_WORK/bellwatch" ]; then
    bg bellwatch-err "$LE_WORK/bellwatch"
    LE_BELLS_PID=$LE_LAST
  fi
  say "scenario $LE_NAME on display $DISPLAY"
}

# Beeps heard on the display so far (bellwatch prints one line per bell).
bells() {
  if [ -f "$S/bellwatch-err.log" ]; then grep -c '^bell' "$S/bellwatch-err.log"; else echo none; fi
}

# ---------------------------------------------------------------- tray hosts

# The X11 tray: trayer at the top right, waited for until it owns the
# tray selection (its panel window exists).
x11_tray() {
  bg trayer trayer --edge top --align right --widthtype request --expand true --SetDockType false
  wait_for 10 sh -c 'xwininfo -root -tree | grep -q "\"panel\": (\"panel\" \"trayer\")"' ||
    fail "trayer did not come up"
}

# A StatusNotifierItem host on the scenario's bus: the watcher, then a host
# registered with it.
sni_tray() {
  bg watcher status-notifier-watcher
  wait_for 10 busctl_watcher_owned || fail "no StatusNotifierWatcher"
  bg sni-host gtk-sni-tray-standalone --top --end -s 40
  wait_for 20 sni_host_registered || fail "no StatusNotifierItem host registered"
}

busctl_watcher_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher | grep -q 'boolean true'
}

sni_host_registered() {
  watcher_property IsStatusNotifierHostRegistered | grep -q 'boolean true'
}

watcher_property() {
  dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher /StatusNotifierWatcher \
    org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher string:"$1" 2>/dev/null
}

# The bus name of the item the watcher lists (vek's), empty when none.
sni_item() {
  watcher_property RegisteredStatusNotifierItems | grep -o 'string "[^"]*"' | head -1 |
    sed 's/string "\([^"/]*\).*/\1/'
}

# What a left click on the item does in a StatusNotifierItem host.
sni_activate() {
  dbus-send --session --type=method_call --dest="$1" /StatusNotifierItem org.kde.StatusNotifierItem.Activate \
    int32:0 int32:0
}

# The docked icon in trayer's panel: "X Y" of its centre, empty when none.
x11_icon_centre() {
  xwininfo -root -tree | grep '"vek": ("vek" "vek")' | grep -v ' 1x1+' | awk '
    { split($0, a, "  +"); }
    { if (match($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ +\+-?[0-9]+\+-?[0-9]+/)) {
        split(substr($0, RSTART, RLENGTH), f, /[x+ ]+/);
        print int(f[5] + f[1] / 2), int(f[6] + f[2] / 2); exit } }'
}

click_x11_icon() {
  local xy
  xy=$(x11_icon_centre)
  [ -n "$xy" ] || { miss "no icon in the X11 tray"; return 1; }
  # shellcheck disable=SC2086
  xdotool mousemove $xy click 1
}

# ---------------------------------------------------------------- the program

vek_start() {  # [ENV=VALUE...]
  local run=("$LE_VEK")
  if [ -n "${LE_SLOW_DISK:-}" ]; then
    # Each write to its log, and each rename onto its settings file, waits
    # first (strace's fault injection), as on a slow disk or a busy
    # machine. VEK_PID is then strace's, which ends with the program.
    run=(strace -f --seccomp-bpf -qq -o /dev/null -P "$INI" -P "$LOG"
         -e trace=write,pwrite64,writev,rename,renameat,renameat2
         -e inject=write,pwrite64,writev,rename,renameat,renameat2:delay_enter=$((LE_SLOW_DISK * 1000))
         "$LE_VEK")
  fi
  bg vek env "$@" "${run[@]}"
  VEK_PID=$LE_LAST
}

vek_alive() { kill -0 "$VEK_PID" 2>/dev/null; }

# A second start, waited for; SECOND_RC its exit code.
vek_second() {  # [ENV=VALUE...]
  env "$@" timeout 20 "$LE_VEK" >>"$S/vek-second.log" 2>&1
  SECOND_RC=$?
}

vek_wait_exit() {  # SECONDS
  wait_for "$1" sh -c "! kill -0 $VEK_PID 2>/dev/null"
}

# The prompt's window id once it is mapped, or empty.
prompt_window() { xdotool search --onlyvisible --name '^Vek$' 2>/dev/null | head -1; }

wait_prompt() { wait_for "${1:-10}" sh -c '[ -n "$(xdotool search --onlyvisible --name "^Vek\$")" ]'; }
wait_no_prompt() { wait_for "${1:-10}" sh -c '[ -z "$(xdotool search --onlyvisible --name "^Vek\$")" ]'; }

# Reads the prompt through AT-SPI into the file prompt.txt; `val KEY` reads it.
read_prompt() {
  "$LE_PY" "$LE_HERE/atspi.py" prompt "${1:-10}" >"$S/prompt.txt" 2>>"$S/atspi.log"
  cat "$S/prompt.txt" >>"$S/prompts.log"
  echo --- >>"$S/prompts.log"
}
val() { awk -v k="$1=" 'index($0, k) == 1 { v = substr($0, length(k) + 1) } END { print v }' "$S/prompt.txt"; }

# What the prompt shows a moment after keys went to it: read until KEYS
# (joined by " / ") show EXPECTED, up to CHECK_WAIT seconds.
prompt_shows() {  # EXPECTED KEY...
  local key sep=""
  read_prompt 5
  CHECK_SEEN=""
  for key in "${@:2}"; do
    CHECK_SEEN+="$sep$(val "$key")"
    sep=" / "
  done
  [ "$CHECK_SEEN" == "$1" ]
}

expect_prompt() {  # DESCRIPTION EXPECTED KEY...
  if wait_until "$CHECK_WAIT" prompt_shows "${@:2}"; then
    pass "$1"
  else
    miss "$1: got '$CHECK_SEEN' (for ${CHECK_WAIT} s), expected '$2'"
  fi
}

# Until the prompt's field and buttons take input (an automatic prompt's
# guard is over).
wait_prompt_live() { wait_until "$CHECK_WAIT" prompt_shows "1 / 1" answer.enabled "Log this.enabled"; }

# Real keys to the prompt (xdotool types where the focus is).
keys() { xdotool key --delay 30 "$@"; }
type_text() { xdotool type --delay 30 "$1"; }

screenshot() {  # NAME: the prompt alone, kept as an artifact
  local id
  id=$(prompt_window)
  [ -n "$id" ] && /usr/bin/import -window "$id" "$S/$1.png" 2>>"$S/import.log"
  cp "$S/$1.png" "$LE_WORK/../$1.png" 2>/dev/null
}

now() { date +%s; }

# The log's time stamp of a moment, in the scenario's zone.
stamp() { LC_ALL=C date -d "@$1" '+%a %b %d %H:%M:%S %Y'; }

# The moment in [BEFORE, AFTER] whose stamp makes FILE hold exactly
# HEAD STAMP TAIL... (STAMP marks where it goes), waited for up to
# CHECK_WAIT seconds, or a miss.
expect_log() {  # DESCRIPTION FILE BEFORE AFTER TEXT-WITH-@STAMP@
  if wait_until "$CHECK_WAIT" log_is "${@:2}"; then
    pass "$1: bytes as expected"
    return
  fi
  CHECK_WAIT=0 expect_bytes "$1" "$2" "${5//@STAMP@/$(stamp $3)}"
}

log_is() {  # FILE BEFORE AFTER TEXT-WITH-@STAMP@
  local t
  [ -f "$1" ] || return 1
  for ((t = $2; t <= $3 + 1; t++)); do
    cmp -s "$1" <(printf '%s' "${4//@STAMP@/$(stamp $t)}") && return 0
  done
  return 1
}

# A time mark of the INI in [BEFORE, AFTER+1], waited for up to CHECK_WAIT
# seconds; `mark` prints one for the bytes check.
mark() { sed -n "s/^$1=\([0-9-]*\)\r\$/\1/p" "$INI" 2>/dev/null | head -1; }
expect_mark() {  # KEY BEFORE AFTER
  if wait_until "$CHECK_WAIT" mark_within "$@"; then
    pass "$1 ($CHECK_SEEN)"
  else
    miss "$1: got '$CHECK_SEEN', expected $2..$(($3 + 1))"
  fi
}

mark_within() {  # KEY BEFORE AFTER
  CHECK_SEEN=$(mark "$1")
  [[ $CHECK_SEEN =~ ^[0-9]+$ ]] && ((CHECK_SEEN >= $2 && CHECK_SEEN <= $3 + 1))
}

# LastCheck and QuitTime, the last writes after every prompt, both the same
# moment at or after SINCE: the program is done with that prompt's files.
# SINCE must lie after the marks the file held before that prompt (a
# second later at least), or the old marks would pass for the new ones.
marks_since() {  # SINCE
  local lc qt
  lc=$(mark LastCheck) qt=$(mark QuitTime)
  CHECK_SEEN="LastCheck=$lc QuitTime=$qt"
  [[ $lc =~ ^[0-9]+$ ]] && ((lc >= $1)) && [ "$qt" = "$lc" ]
}

wait_marks() {  # SINCE
  wait_until "$CHECK_WAIT" marks_since "$1" ||
    miss "no time marks at or after $1 within ${CHECK_WAIT} s: $CHECK_SEEN"
}

# Until the clock has passed MOMENT: a later mark is then another second.
wait_clock_past() { wait_until 5 clock_past "$1"; }

has_sni_item() { [ -n "$(sni_item)" ]; }
has_x11_icon() { [ -n "$(x11_icon_centre)" ]; }

# ---------------------------------------------------------------- the working day

# The test copy (vek-tick) with a tick of MS milliseconds.
vek_start_tick() {  # MS [ENV=VALUE...]
  [ -x "${LE_VEK_TICK:-}" ] || fail "no test copy (--vek-tick)"
  # Its windows named as vek's (WM_CLASS), which the helpers look for.
  LE_VEK=$LE_VEK_TICK LE_SLOW_DISK="" vek_start RESOURCE_NAME=vek VEK_TEST_TICK_MS="$1" "${@:2}"
}

# The bus name of the item the watcher lists last: the newest, since the
# host keeps the items of programs that have quit.
sni_newest_item() {
  watcher_property RegisteredStatusNotifierItems | grep -o 'string "[^"]*"' | tail -1 |
    sed 's/string "\([^"/]*\).*/\1/'
}

# The log with each stamp as @: its records' order and texts.
log_shape() { sed -E 's/^[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}/@/' "$LOG" 2>/dev/null; }
log_shape_is() { cmp -s <(log_shape) <(printf '%s' "$1"); }
expect_log_shape() {  # DESCRIPTION TEXT (stamps as @)
  if wait_until "$CHECK_WAIT" log_shape_is "$2"; then pass "$1"; else
    miss "$1: the log is"$'\n'"$(cat "$LOG" 2>/dev/null)"; fi
}

# The display's idle time in milliseconds, as vek reads it.
idle_ms() { "$LE_PY" "$LE_HERE/idle.py"; }
idle_at_least() { local ms; ms=$(idle_ms) && [ "$ms" -ge "$1" ]; }

# A private bus standing for the system bus, with logind played on it
# (logind.py); its calls land in logind.txt.
fake_logind() {
  dbus-daemon --session --nofork --print-address=3 3>"$S/system-bus" 2>>"$S/dbus.log" &
  LE_PIDS+=($!)
  wait_for 10 grep -q '^unix' "$S/system-bus" || fail "the stand-in system bus did not start"
  export DBUS_SYSTEM_BUS_ADDRESS=$(head -1 "$S/system-bus")
  bg logind "$LE_PY" "$LE_HERE/logind.py" "$S/logind.txt"
  wait_for 10 grep -qx ready "$S/logind.txt" || fail "the stand-in logind did not start"
}

logind() {  # METHOD [ARG]: a call to the stand-in's test interface
  dbus-send --bus="$DBUS_SYSTEM_BUS_ADDRESS" --print-reply --dest=org.freedesktop.login1 \
    /org/freedesktop/login1 "org.vek.test.FakeLogind.$1" "${@:2}" >/dev/null ||
    miss "logind $1 failed"
}

# GNOME's idle monitor played on the session bus (idlemon.py); its calls
# in $S/idlemon.txt.
fake_idle_monitor() {
  bg idlemon "$LE_PY" "$LE_HERE/idlemon.py" "$S/idlemon.txt"
  wait_for 10 grep -qx ready "$S/idlemon.txt" || fail "the stand-in idle monitor did not start"
}

idlemon() {  # METHOD [ARG]: a call to the stand-in's test interface
  dbus-send --session --print-reply --dest=org.gnome.Mutter.IdleMonitor \
    /org/gnome/Mutter/IdleMonitor/Core "org.vek.test.FakeIdle.$1" "${@:2}" >/dev/null ||
    miss "idlemon $1 failed"
}

# The desktop portal's global shortcuts played on the session bus
# (portal.py); its calls in $S/portal.txt.
fake_portal() {
  bg portal "$LE_PY" "$LE_HERE/portal.py" "$S/portal.txt"
  wait_for 10 grep -qx ready "$S/portal.txt" || fail "the stand-in portal did not start"
}

portal_press() {  # ID: the user presses the shortcut bound as ID
  dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.vek.test.FakePortal.Press "string:$1" >/dev/null ||
    miss "portal Press failed"
}

# A notification server on the session bus (notifyd.py), its notices in
# notifications.txt.
notification_server() {
  bg notifyd "$LE_PY" "$LE_HERE/notifyd.py" "$S/notifications.txt"
  wait_for 10 sh -c 'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications | grep -q "boolean true"' ||
    fail "the notification server did not start"
}

# FILE holds exactly TEXT with @A@ and @B@ the stamps of moments in
# [A0, A1] and [B0, B1], waited for up to CHECK_WAIT seconds.
expect_log2() {  # DESCRIPTION FILE A0 A1 B0 B1 TEXT
  if wait_until "$CHECK_WAIT" log2_is "${@:2}"; then
    pass "$1: bytes as expected"
    return
  fi
  local text=${7//@A@/$(stamp $3)}
  CHECK_WAIT=0 expect_bytes "$1" "$2" "${text//@B@/$(stamp $5)}"
}

log2_is() {  # FILE A0 A1 B0 B1 TEXT
  local a b text
  [ -f "$1" ] || return 1
  for ((a = $2; a <= $3 + 1; a++)); do
    for ((b = $4; b <= $5 + 1; b++)); do
      text=${6//@A@/$(stamp $a)}
      cmp -s "$1" <(printf '%s' "${text//@B@/$(stamp $b)}") && return 0
    done
  done
  return 1
}
