# The bad-input table (tests/tools/bad_settings_rows.sh) on vek-report.exe
# under Wine: beside VEK.EXE and its VEK.INI, no log named, so the Windows
# profile functions read the settings file. VEK_REPORT_EXE names the
# program (the CTest test sets it).
# shellcheck source=../bad_settings_rows.sh
source "$E2E_SCENARIOS/../bad_settings_rows.sh"

run_exe() {
  (cd "$VEK_DIR" && timeout 60 wine 'C:\vek\vek-report.exe' "$@" >"$S/out" 2>"$S/err")
}

scenario() {
  [ -f "${VEK_REPORT_EXE:-}" ] || fail "VEK_REPORT_EXE does not name vek-report.exe"
  cp "$VEK_REPORT_EXE" "$VEK_DIR/vek-report.exe"
  mkdir -p "$VEK_DIR/other"
  BAD_ROOT=$VEK_DIR
  BAD_INI=$INI
  BAD_LOG=$LOG
  BAD_VALUE_FOLDER='C:\vek\other'
  BAD_VALUE_DEVICE=NUL
  BAD_VALUE_MISSING='Q:\nowhere\VEK.LOG'
  BAD_FILE_ELSEWHERE=$VEK_DIR/other/elsewhere.log
  BAD_VALUE_ELSEWHERE='C:\vek\other\elsewhere.log'
  BAD_LONG_FOLDER=$VEK_DIR/
  BAD_LONG_PREFIX='C:\vek\'
  bad_table run_exe
}
