# The checks both end-to-end harnesses (tests/e2e for VEK.EXE under Wine,
# tests/linux/e2e for vek) share. Sourced by their lib.sh; $S is the
# scenario's folder, where scenario.log and any mismatching files go.
# A check records a failure in CHECK_FAILS and goes on; `fail` ends the
# scenario at once.

CHECK_FAILS=0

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

# Compares a file with the text it should hold, byte for byte (cmp, so
# not even a NUL byte, which shell strings cannot hold, goes unseen); on a
# difference both are kept beside the scenario's log and shown as bytes.
expect_bytes() {  # DESCRIPTION FILE EXPECTED
  local base=$S/mismatch-${1//[^A-Za-z0-9]/_}
  printf '%s' "$3" >"$base.expected"
  if [ -f "$2" ]; then cp "$2" "$base.actual"; else : >"$base.actual"; fi
  if cmp -s "$base.actual" "$base.expected"; then
    rm -f "$base.actual" "$base.expected"
    pass "$1: bytes as expected"
    return
  fi
  miss "$1: bytes differ (see $base.*)"
  {
    echo "--- actual"
    od -c "$base.actual"
    echo "--- expected"
    od -c "$base.expected"
  } | tee -a "$S/scenario.log" | head -60
}
