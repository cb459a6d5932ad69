# What a Windows user downloads, as they get it: the installer
# (VEK_SETUP_EXE) installs silently for this user alone into
# %LOCALAPPDATA%\Programs\VEK, with a Start-menu entry, the Run value of
# "Start at log-in" in the form VEK's own menu writes and an entry in the
# user's list of programs; VEK started from there keeps its settings and
# log beside it; the setup and the uninstaller refuse while it runs; a
# silent uninstall leaves the diary and the settings and nothing else; an
# install with /AUTOSTART=0 leaves the Run value out; the German setup
# speaks German. The portable ZIP (VEK_PORTABLE_ZIP) unpacked into a
# folder with a blank in its name runs from there, and its vek-report.exe
# reads the diary beside it.
RUN_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\VEK'

reg_value() {  # KEY NAME: the data of a REG_SZ or REG_DWORD value, empty without one
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v n="$2" '$1 == n && $2 ~ /^REG_/ { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print }'
}

win_env() {  # NAME: a folder variable as Wine's programs see it
  wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'
}

unix_path() { wine winepath -u "$1" 2>/dev/null | tr -d '\r'; }

folder_files() { (cd "$1" 2>/dev/null && ls -A | tr '\n' ' '); }

# The first start in an empty folder: the prompt at once; the answer once
# it is live, then the marks. Arguments: the answer.
answer_first_prompt() {
  drv <<END
wait-window main VekWindow VEK 30000
wait-prompt p 30000
wait-enabled live 10000
click-ctl 1003
type $1
wait-text typed 1003 3000 $1
clock before
click-ctl 1
wait-no-prompt gone 5000
clock after
wait-tray tray normal 10000
END
}

menu_pick() {  # KEY: opens the tray menu and picks the item by its letter
  drv <<END
right-click-tray
wait-menu m 10000
key $1
wait-no-menu gone 10000
END
}

quit_from_menu() {
  menu_pick Q
  vek_wait_exit 20
  expect_eq "Quit ends VEK with 0" "$VEK_RC" 0
}

# Runs the program's folder as VEK_DIR from here on.
use_folder() {  # UNIX_DIR WINDOWS_DIR
  VEK_DIR=$1 VEK_WIN_DIR=$2 VEK_WIN="$2\\VEK.EXE" INI=$1/VEK.INI LOG=$1/VEK.LOG
}

setup_shot() {  # NAME LANGUAGE-ENV...: the setup's first page, then it is ended
  local name=$1 pid
  shift
  (exec env "$@" wine "$SETUP_WIN") >>"$S/setup-ui.out" 2>&1 &
  pid=$!
  E2E_BG_PIDS+=("$pid")
  drv <<'END'
wait-window setup #32770 - 30000
sleep 500
enum w
END
  shot "$name"
  SETUP_WINDOWS=$DRV_OUT
  stop_child "$pid"
}

scenario() {
  [ -f "${VEK_SETUP_EXE:-}" ] || fail "no installer at '${VEK_SETUP_EXE:-}' (VEK_SETUP_EXE; Debian package nsis)"
  [ -f "${VEK_PORTABLE_ZIP:-}" ] || fail "no portable ZIP at '${VEK_PORTABLE_ZIP:-}' (VEK_PORTABLE_ZIP)"
  # No menu entries of Wine's own in the user's real home for the shortcut.
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
  local version local_app programs dir win b a
  version=$(basename "$VEK_SETUP_EXE" | sed -n 's/^vek-\(.*\)-setup\.exe$/\1/p')
  cp "$VEK_SETUP_EXE" "$WINEPREFIX/drive_c/setup.exe"
  SETUP_WIN='C:\setup.exe'

  local_app=$(win_env LOCALAPPDATA)
  win="$local_app\\Programs\\VEK"
  dir=$(unix_path "$win")
  programs=$(unix_path "$(win_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs")
  say "install folder $win ($dir)"

  # -- a silent install, for this user alone
  (cd "$WINEPREFIX/drive_c" && wine "$SETUP_WIN" /S) >>"$S/setup.out" 2>&1
  expect_eq "silent setup exits with 0" "$?" 0
  cmp -s "$E2E_EXE" "$dir/VEK.EXE" && pass "VEK.EXE installed in $win" || miss "VEK.EXE not in $dir"
  [ -f "$dir/vek-report.exe" ] && pass "vek-report.exe beside it" || miss "no vek-report.exe in $dir"
  expect_eq "the folder holds the programs and the uninstaller" "$(folder_files "$dir")" \
    "VEK.EXE uninstall.exe vek-report.exe "
  if [ -f "$programs/VEK.lnk" ] && grep -aqi 'Programs\\VEK\\VEK.EXE' "$programs/VEK.lnk"; then
    pass "the Start menu's VEK.lnk starts the installed VEK.EXE"
  else
    miss "no Start-menu entry for VEK.EXE in $programs: $(ls "$programs" 2>&1)"
  fi
  expect_eq "Start at log-in: the Run value VEK's own menu writes" "$(reg_value "$RUN_KEY" VEK)" "\"$win\\VEK.EXE\""
  expect_eq "listed among the user's programs, with its version" "$(reg_value "$UNINSTALL_KEY" DisplayVersion)" "$version"
  expect_eq "its uninstaller named there" "$(reg_value "$UNINSTALL_KEY" UninstallString)" "\"$win\\uninstall.exe\""

  # -- VEK started from there: its settings and log beside it
  use_folder "$dir" "$win"
  vek_start
  answer_first_prompt "Installed and running"
  close_moments b a
  log_expect "answer $b $a Installed and running"
  expect_eq "LogFile beside the installed program" "$(ini_get VEK LogFile)" "$win\\VEK.LOG"
  expect_eq "Job0 in the settings beside it" "$(ini_get Latest Job0)" "Installed and running"
  [ -e "$(unix_path "$local_app")/VirtualStore" ] &&
    miss "something went into the VirtualStore" || pass "nothing in the VirtualStore"

  # VEK takes the installer's Run value for its own: its menu item is on,
  # so picking it removes the value, and picking it again writes the same.
  menu_pick S
  expect_output "VEK's Start at log-in was on: picked, it removes the value" "" reg_value "$RUN_KEY" VEK
  menu_pick S
  expect_output "picked again, VEK writes the installer's value" "\"$win\\VEK.EXE\"" reg_value "$RUN_KEY" VEK

  # -- while it runs, neither the setup nor the uninstaller goes on
  (cd "$WINEPREFIX/drive_c" && wine "$SETUP_WIN" /S) >>"$S/setup.out" 2>&1
  expect_eq "a setup while VEK runs gives up with 2" "$?" 2
  (cd "$dir" && wine "$win\\uninstall.exe" /S "_?=$win") >>"$S/setup.out" 2>&1
  expect_eq "an uninstall while VEK runs gives up with 2" "$?" 2
  expect_eq "the programs stay while it runs" "$(folder_files "$dir")" \
    "VEK.EXE VEK.INI VEK.LOG uninstall.exe vek-report.exe "
  vek_alive && pass "VEK runs on" || miss "VEK ended"
  quit_from_menu

  # -- a silent uninstall (it runs from a copy in %TEMP%: the folder is
  # waited for)
  (cd "$WINEPREFIX/drive_c" && wine "$win\\uninstall.exe" /S) >>"$S/setup.out" 2>&1
  expect_output "the uninstall leaves the diary and the settings, nothing else" "VEK.INI VEK.LOG " folder_files "$dir"
  expect_output "the Start-menu entry is gone" "" ls -A "$programs/VEK.lnk"
  expect_eq "the Run value is gone" "$(reg_value "$RUN_KEY" VEK)" ""
  expect_eq "the program list's entry is gone" "$(reg_value "$UNINSTALL_KEY" DisplayName)" ""
  log_expect "answer $b $a Installed and running"

  # -- installed again over the diary, without Start at log-in
  (cd "$WINEPREFIX/drive_c" && wine "$SETUP_WIN" /S /AUTOSTART=0) >>"$S/setup.out" 2>&1
  expect_eq "setup /AUTOSTART=0 exits with 0" "$?" 0
  expect_eq "no Run value with /AUTOSTART=0" "$(reg_value "$RUN_KEY" VEK)" ""
  log_expect "answer $b $a Installed and running"
  expect_eq "the settings kept" "$(ini_get Latest Job0)" "Installed and running"

  # -- the portable ZIP, unpacked into a folder with a blank
  local zip_dir=$WINEPREFIX/drive_c/Portable\ Apps
  mkdir -p "$zip_dir"
  unzip -q "$VEK_PORTABLE_ZIP" -d "$zip_dir" || miss "cannot unpack $VEK_PORTABLE_ZIP"
  expect_eq "the ZIP holds VEK.EXE, vek-report.exe and README.txt" "$(folder_files "$zip_dir/VEK")" \
    "README.txt VEK.EXE vek-report.exe "
  cmp -s "$E2E_EXE" "$zip_dir/VEK/VEK.EXE" && pass "the ZIP's VEK.EXE is the program" || miss "the ZIP's VEK.EXE differs"
  grep -q $'\r$' "$zip_dir/VEK/README.txt" && pass "README.txt has CR LF line ends" || miss "README.txt without CR LF"
  use_folder "$zip_dir/VEK" 'C:\Portable Apps\VEK'
  vek_start
  answer_first_prompt "Unpacked and running"
  close_moments b a
  log_expect "answer $b $a Unpacked and running"
  expect_eq "LogFile beside the unpacked program" "$(ini_get VEK LogFile)" 'C:\Portable Apps\VEK\VEK.LOG'
  expect_output "vek-report.exe beside it reads that diary" 1 \
    bash -c 'cd "$1" && wine vek-report.exe -r all 2>/dev/null | grep -c "^Unpacked and running "' _ "$zip_dir/VEK"
  quit_from_menu
  expect_eq "no Run value from the portable copy" "$(reg_value "$RUN_KEY" VEK)" ""

  # -- the setup in English and German (screenshots)
  setup_shot setup-en
  grep -q "VEK $version Setup" <<<"$SETUP_WINDOWS" && pass "English setup: \"VEK $version Setup\"" ||
    miss "no English setup window: $(grep -i vek <<<"$SETUP_WINDOWS" | head -3)"
  setup_shot setup-de LC_ALL=de_DE.UTF-8
  grep -q "Installation von VEK $version" <<<"$SETUP_WINDOWS" && pass "German setup: \"Installation von VEK $version\"" ||
    miss "no German setup window: $(grep -i vek <<<"$SETUP_WINDOWS" | head -3)"
}
