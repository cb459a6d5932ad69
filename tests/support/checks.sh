# The checks both end-to-end harnesses (tests/e2e for VEK.EXE under Wine,
# tests/linux/e2e for vek) share. Sourced by their lib.sh; $S is the
# scenario's folder, where scenario.log and any mismatching files go.
# A check records a failure in CHECK_FAILS and goes on; `fail` ends the
# scenario at once.

CHECK_FAILS=0

# How long a check waits for the state it expects. A program writes its
# files a moment after it closes a window, later still on a loaded machine:
# a check reads what it checks until it holds, up to this bound.
CHECK_WAIT=${CHECK_WAIT:-20}

say() { printf '%s\n' "$*" | tee -a "$S/scenario.log"; }

fail() {
  say "FAIL: $*"
  CHECK_FAILS=$((CHECK_FAILS + 1))
  exit 1
}

# Records a failed check and goes on.
miss() {
  say "FAIL: $*"
  CHECK_FAILS=$((CHECK_FAILS + 1))
}

pass() { say "ok: $*"; }

expect_eq() {  # DESCRIPTION ACTUAL EXPECTED
  if [ "$2" == "$3" ]; then pass "$1"; else miss "$1: got '$2', expected '$3'"; fi
}

expect_range() {  # DESCRIPTION VALUE LOW HIGH
  if [[ $2 =~ ^-?[0-9]+$ ]] && (($2 >= $3 && $2 <= $4)); then
    pass "$1 ($2)"
  else
    miss "$1: got '$2', expected $3..$4"
  fi
}

expect_near() {  # DESCRIPTION VALUE TARGET TOLERANCE
  expect_range "$1" "$2" $(($3 - $4)) $(($3 + $4))
}

# Runs COMMAND until it succeeds, every 50 ms, for up to SECONDS (whole or
# decimal); returns 1 if it never did. The bound is worked out with %.0f:
# Debian's awk (mawk) stops %d at 2^31, which would cut every bound to 2.1 s.
wait_until() {  # SECONDS COMMAND...
  local end
  end=$(($(date +%s%N) + $(awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000000000 }')))
  shift
  until "$@"; do
    (($(date +%s%N) < end)) || return 1
    sleep 0.05
  done
}

# The clock is past MOMENT (whole seconds), by a fifth of a second: a
# program's time() may read a coarse clock, which lags the shell's by up
# to a timer tick, and would still give MOMENT just after the second turned.
clock_past() {  # MOMENT
  (($(date +%s%N) >= ($1 + 1) * 1000000000 + 200000000))
}

# A value that comes a moment after an action: COMMAND's output, read
# until it is EXPECTED, up to CHECK_WAIT seconds; the miss shows the last
# output read.
CHECK_SEEN=""
output_is() {  # EXPECTED COMMAND...: CHECK_SEEN is what COMMAND printed
  CHECK_SEEN=$("${@:2}")
  [ "$CHECK_SEEN" == "$1" ]
}

expect_output() {  # DESCRIPTION EXPECTED COMMAND...
  if wait_until "$CHECK_WAIT" output_is "$2" "${@:3}"; then
    pass "$1"
  else
    miss "$1: got '$CHECK_SEEN' (for ${CHECK_WAIT} s), expected '$2'"
  fi
}

# FILE holds what the file EXPECTED holds; a missing FILE holds nothing.
same_bytes() {  # FILE EXPECTED
  if [ -f "$1" ]; then cmp -s "$1" "$2"; else [ ! -s "$2" ]; fi
}

# Compares a file with the text it should hold, byte for byte (cmp, so
# not even a NUL byte, which shell strings cannot hold, goes unseen),
# waiting up to CHECK_WAIT seconds for it to hold that; on a difference
# both are kept beside the scenario's log and shown as bytes.
expect_bytes() {  # DESCRIPTION FILE EXPECTED
  local base=$S/mismatch-${1//[^A-Za-z0-9]/_}
  printf '%s' "$3" >"$base.expected"
  if wait_until "$CHECK_WAIT" same_bytes "$2" "$base.expected"; then
    rm -f "$base.expected"
    pass "$1: bytes as expected"
    return
  fi
  if [ -f "$2" ]; then cp "$2" "$base.actual"; else : >"$base.actual"; fi
  miss "$1: bytes differ after ${CHECK_WAIT} s (see $base.*)"
  {
    echo "--- actual"
    od -c "$base.actual"
    echo "--- expected"
    od -c "$base.expected"
  } | tee -a "$S/scenario.log" | head -60
}
