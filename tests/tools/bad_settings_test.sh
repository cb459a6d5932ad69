#!/usr/bin/env bash
# The bad-input table (bad_settings_rows.sh) on the Linux vek-report: no
# log named, so it finds its settings and log where the Linux program keeps
# them ($XDG_CONFIG_HOME/vek/vek.ini, $XDG_DATA_HOME/vek/vek.log).
#   bad_settings_test.sh VEK-REPORT WORK-FOLDER
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
report=$(realpath "$1")
S=$2
rm -rf "$S"
mkdir -p "$S/root/config/vek" "$S/root/data/vek" "$S/root/other"
S=$(cd "$S" && pwd)
: >"$S/scenario.log"
source "$here/../support/checks.sh"
source "$here/bad_settings_rows.sh"

BAD_ROOT=$S/root
BAD_INI=$BAD_ROOT/config/vek/vek.ini
BAD_LOG=$BAD_ROOT/data/vek/vek.log
BAD_VALUE_FOLDER=$BAD_ROOT/other
BAD_VALUE_DEVICE=/dev/zero  # endless: a report that read it would never end
BAD_VALUE_MISSING='Q:\nowhere\vek.log'
BAD_FILE_ELSEWHERE=$BAD_ROOT/other/elsewhere.log
BAD_VALUE_ELSEWHERE=$BAD_FILE_ELSEWHERE
BAD_LONG_FOLDER=$BAD_ROOT/
BAD_LONG_PREFIX=$BAD_ROOT/

run_linux() {
  (cd "$BAD_ROOT" && XDG_CONFIG_HOME=$BAD_ROOT/config XDG_DATA_HOME=$BAD_ROOT/data \
    timeout 30 "$report" "$@" >"$S/out" 2>"$S/err")
}

bad_table run_linux
say "$CHECK_FAILS failed checks"
[ "$CHECK_FAILS" -eq 0 ]
