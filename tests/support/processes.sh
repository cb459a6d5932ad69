# Processes a test or a benchmark starts, found again by a mark in their
# environment (so also those a bus starts on demand, whoever their parent
# is now), and ended TERM first, KILL after a second. Sourced by
# tests/linux/e2e/lib.sh and bench/linux/run.sh.

marked_pids() {  # NAME=VALUE: every process but this shell whose environment holds it
  local f pid
  for f in /proc/[0-9]*/environ; do
    pid=${f#/proc/}
    pid=${pid%/environ}
    [ "$pid" = "$$" ] || [ "$pid" = "$BASHPID" ] && continue
    grep -qzx -- "$1" "$f" 2>/dev/null && echo "$pid"
  done
}

end_pid() {  # PID: TERM, then KILL after a second
  local pid=$1 i
  kill "$pid" 2>/dev/null || return 0
  for ((i = 0; i < 20; i++)); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null
}
