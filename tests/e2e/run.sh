#!/usr/bin/env bash
# End-to-end scenarios of VEK.EXE under Wine in Xvfb.
#
#   run.sh --work DIR --template
#       builds the template prefix that every scenario copies (once per run)
#   run.sh --work DIR --exe VEK.EXE --driver vek_e2e_driver.exe [-j N]
#          [--tick-exe VEK_TICK.EXE] [--slow-disk MS] [--scenarios FOLDER]
#          [SCENARIO...]
#       runs the scenarios (default: all in FOLDER, default scenarios/), N at a time
#       (default: the number of cores), each in its own prefix and display,
#       and builds the template first if it is missing; --tick-exe names
#       the test copy whose tick the scenarios about the tick shorten;
#       --slow-disk holds up each write of the program to its log (in its
#       folder) by MS milliseconds (the scenarios' folders then go into
#       DIR/slow-disk/)
#
# CTest runs one scenario per test after a template fixture. Each scenario
# leaves its log, the driver's output, copies of the files and screenshots
# in DIR/<scenario>/.
set -uo pipefail

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_WORK="" E2E_EXE="" E2E_DRIVER="" E2E_TICK_EXE="" E2E_SLOW_DISK="" E2E_TEMPLATE=0 jobs=$(nproc)
E2E_SCENARIOS=$E2E_HERE/scenarios
names=()
while [ $# -gt 0 ]; do
  case $1 in
    --work) E2E_WORK=$2; shift 2 ;;
    --exe) E2E_EXE=$2; shift 2 ;;
    --driver) E2E_DRIVER=$2; shift 2 ;;
    --tick-exe) E2E_TICK_EXE=$(realpath "$2"); shift 2 ;;
    --slow-disk) E2E_SLOW_DISK=$2; shift 2 ;;
    --template) E2E_TEMPLATE=1; shift ;;
    --scenarios) E2E_SCENARIOS=$(cd "$2" && pwd); shift 2 ;;
    -j) jobs=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
[ -n "$E2E_WORK" ] || { echo "--work is required" >&2; exit 2; }
mkdir -p "$E2E_WORK"
E2E_WORK=$(cd "$E2E_WORK" && pwd)
# Where the scenarios' folders go.
E2E_OUT=$E2E_WORK${E2E_SLOW_DISK:+/slow-disk}
mkdir -p "$E2E_OUT"
export E2E_HERE E2E_WORK E2E_EXE E2E_DRIVER E2E_TICK_EXE E2E_SLOW_DISK E2E_OUT

# shellcheck source=lib.sh
source "$E2E_HERE/lib.sh"

if [ "$E2E_TEMPLATE" = 1 ]; then
  e2e_make_template
  exit
fi

[ -f "$E2E_EXE" ] || { echo "no program at '$E2E_EXE'" >&2; exit 2; }
[ -f "$E2E_DRIVER" ] || { echo "no driver at '$E2E_DRIVER'" >&2; exit 2; }
E2E_EXE=$(realpath "$E2E_EXE") E2E_DRIVER=$(realpath "$E2E_DRIVER")

if [ ! -f "$E2E_WORK/template/ready" ]; then
  (
    flock 9
    [ -f "$E2E_WORK/template/ready" ] || e2e_make_template
  ) 9>"$E2E_WORK/template.lock"
fi

if [ ${#names[@]} -eq 0 ]; then
  for f in "$E2E_SCENARIOS"/*.sh; do names+=("$(basename "$f" .sh)"); done
fi

if [ ${#names[@]} -eq 1 ]; then
  name=${names[0]}
  [ -f "$E2E_SCENARIOS/$name.sh" ] || { echo "no scenario $name" >&2; exit 2; }
  E2E_TIME_LIMIT=150
  # shellcheck disable=SC1090
  source "$E2E_SCENARIOS/$name.sh"
  e2e_begin "$name"
  scenario
  exit 0  # the exit trap reports and sets the code
fi

# Several: each in its own process, N at a time; a summary at the end.
start=$(date +%s)
printf '%s\n' "${names[@]}" |
  xargs -P "$jobs" -I{} bash -c '"$0" --work "$1" --exe "$2" --driver "$3" --scenarios "$4" "$5" >"$6/$5.out" 2>&1' \
    "$0" "$E2E_WORK" "$E2E_EXE" "$E2E_DRIVER" "$E2E_SCENARIOS" {} "$E2E_OUT"
failed=0
for name in "${names[@]}"; do
  if grep -q "^PASS $name" "$E2E_OUT/$name.out"; then
    echo "PASS $name"
  else
    echo "FAIL $name:"
    grep -E '^FAIL' "$E2E_OUT/$name.out" | sed 's/^/    /'
    failed=$((failed + 1))
  fi
done
echo "${#names[@]} scenarios, $failed failed, $(($(date +%s) - start)) s"
[ $failed -eq 0 ]
