#!/usr/bin/env bash
# End-to-end scenarios of the installed Linux program under Xvfb.
#
#   run.sh --work DIR --vek INSTALLED_BINARY [--vek-tick TEST_COPY] [--slow-disk MS]
#          [-j N] [SCENARIO...]
#
# Runs the scenarios (default: all of scenarios/), N at a time, each with
# its own display, session bus and HOME; each leaves its log, AT-SPI reads,
# copies of the files and screenshots in DIR/<scenario>/. CTest runs one
# scenario per test. --slow-disk holds up each write of the program to its
# log and settings file by MS milliseconds (folders in DIR/slow-disk/).
# --vek-tick names the build's vek-tick, whose tick and away minute the
# scenarios about them shorten.
set -uo pipefail

LE_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
LE_WORK="" LE_VEK="" LE_VEK_TICK="" LE_SLOW_DISK="" jobs=$(nproc)
names=()
while [ $# -gt 0 ]; do
  case $1 in
    --work) LE_WORK=$2; shift 2 ;;
    --vek) LE_VEK=$2; shift 2 ;;
    --vek-tick) LE_VEK_TICK=$(realpath "$2"); shift 2 ;;
    --slow-disk) LE_SLOW_DISK=$2; shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
[ -n "$LE_WORK" ] && [ -x "$LE_VEK" ] || { sed -n '2,10p' "$0"; exit 2; }
mkdir -p "$LE_WORK"
LE_WORK=$(cd "$LE_WORK" && pwd)
LE_VEK=$(realpath "$LE_VEK")
# Where the scenarios' folders go.
LE_OUT=$LE_WORK${LE_SLOW_DISK:+/slow-disk}
mkdir -p "$LE_OUT"
export LE_HERE LE_WORK LE_VEK LE_VEK_TICK LE_SLOW_DISK LE_OUT

if [ ${#names[@]} -eq 0 ]; then
  for f in "$LE_HERE"/scenarios/*.sh; do names+=("$(basename "$f" .sh)"); done
fi

if [ ${#names[@]} -eq 1 ]; then
  LE_TIME_LIMIT=90
  # shellcheck source=lib.sh
  source "$LE_HERE/lib.sh"
  # shellcheck disable=SC1090
  source "$LE_HERE/scenarios/${names[0]}.sh"
  le_begin "${names[0]}"
  scenario
  exit 0  # the exit trap reports and sets the code
fi

printf '%s\n' "${names[@]}" |
  xargs -P "$jobs" -I{} bash -c '"$0" --work "$1" --vek "$2" ${5:+--vek-tick "$5"} "$3" >"$4/$3.out" 2>&1' \
    "$0" "$LE_WORK" "$LE_VEK" {} "$LE_OUT" "$LE_VEK_TICK"
failed=0
for name in "${names[@]}"; do
  if grep -q "^PASS $name" "$LE_OUT/$name.out"; then echo "PASS $name"; else
    echo "FAIL $name:"; grep -E '^FAIL' "$LE_OUT/$name.out" | sed 's/^/    /'
    failed=$((failed + 1))
  fi
done
[ $failed -eq 0 ]
