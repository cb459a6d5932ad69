# The session both Linux benchmarks run in, sourced after they have set
# `root`, `W` (their own temporary folder) and `bench_name`: process
# clean-up, a bounded wait, then Xvfb, a private session bus and the
# trayer X11 tray, with DISPLAY and DBUS_SESSION_BUS_ADDRESS exported.
# shellcheck shell=bash

# ---------------------------------------------------------------- processes
# Every process started here carries the mark in its environment, also what
# the bus starts on demand; the clean-up ends the known ones by PID (the
# programs, then trayer, the bus and Xvfb), then any other marked one.
export VEK_BENCH_MARK="$W/$$"
pids=()
# shellcheck source=../../tests/support/processes.sh
source "$root/tests/support/processes.sh"
cleanup() {
  local pid mark="VEK_BENCH_MARK=$VEK_BENCH_MARK"
  trap '' INT TERM
  export -n VEK_BENCH_MARK
  for pid in $(printf '%s\n' "${pids[@]}" | tac); do end_pid "$pid"; done
  for pid in $(marked_pids "$mark"); do end_pid "$pid"; done
  [ -z "$(marked_pids "$mark")" ] || echo "processes left: $(marked_pids "$mark" | tr '\n' ' ')" >&2
  rm -rf "$W"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
die() { echo "$bench_name: $*" >&2; exit 1; }

wait_for() {  # SECONDS COMMAND...: polls without pause
  local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
  shift
  until "$@"; do ((${EPOCHREALTIME/./} < deadline)) || return 1; done
}

# ---------------------------------------------------------------- the session
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$W/display" 2>"$W/xvfb.log" &
pids+=("$!")
wait_for 10 grep -q '^[0-9]' "$W/display" || die "Xvfb did not start"
DISPLAY=:$(head -1 "$W/display")
export DISPLAY
dbus-daemon --session --nofork --print-address=3 3>"$W/bus" 2>"$W/dbus.log" &
pids+=("$!")
wait_for 10 grep -q '^unix' "$W/bus" || die "the session bus did not start"
DBUS_SESSION_BUS_ADDRESS=$(head -1 "$W/bus")
export DBUS_SESSION_BUS_ADDRESS
trayer --edge top --align right --widthtype request --expand true --SetDockType false >"$W/trayer.log" 2>&1 &
pids+=("$!")
wait_for 10 sh -c 'xwininfo -root -tree | grep -q "\"panel\": (\"panel\" \"trayer\")"' ||
  die "trayer did not come up"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION SESSION_MANAGER LANG LANGUAGE
export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
