#!/usr/bin/env bash
# Builds and runs VEK.
#
#   scripts/run.sh             the Linux program, vek: its settings in
#                              ~/.config/vek/vek.ini, its log in ~/.local/share/vek/
#   scripts/run.sh --windows   VEK.EXE under Wine, from build/run/ (its VEK.INI
#                              and VEK.LOG land beside it)
#
# With a display ($DISPLAY) the program runs there until you press "Stop" in
# its prompt. Without one it runs in a virtual X server, saves a screenshot
# of the prompt to build/run/prompt.png and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

if [ "${1:-}" != --windows ]; then
  scripts/install-deps.sh native
  cmake --preset native >/dev/null
  cmake --build --preset native --target vek -j "$(nproc)"
  vek=$root/build/native/linux/vek
  if [ -n "${DISPLAY:-}" ]; then
    echo "vek runs in the tray; settings in ${XDG_CONFIG_HOME:-~/.config}/vek/vek.ini."
    exec "$vek"
  fi
  mkdir -p "$root/build/run"
  work=$(mktemp -d)
  display_file=$work/display
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
  pids=($!)
  trap 'for p in "${pids[@]}"; do kill $p 2>/dev/null; done; wait; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$display_file")
  echo "No display: running vek in a virtual X server ($DISPLAY) for a screenshot."
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.1; done
  # A home of its own, so the screenshot run leaves your files alone.
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus") HOME=$work XDG_RUNTIME_DIR=$work "$vek" &
  pids=($! "${pids[@]}")
  sleep 3
  /usr/bin/import -window root "$root/build/run/prompt.png"
  echo "Screenshot of the prompt: $root/build/run/prompt.png"
  exit 0
fi

scripts/install-deps.sh all
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target vek vek-report -j "$(nproc)"

run_dir=$root/build/run
mkdir -p "$run_dir"
# vek-report.exe beside it, where the summary window's "Open report" looks.
cp build/win32/windows/VEK.EXE build/win32/tools/vek-report.exe "$run_dir/"
prefix=$root/build/wineprefix-run
scripts/wine-gui-prefix.sh "$prefix"
export WINEPREFIX=$prefix WINEDEBUG=-all
cd "$run_dir"

if [ -n "${DISPLAY:-}" ]; then
  echo "VEK runs in the notification area; its files are in $run_dir."
  exec wine VEK.EXE
fi

display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'wineserver -k 2>/dev/null || true; kill $xvfb_pid 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$display_file")

echo "No display: running VEK in a virtual X server ($DISPLAY) for a screenshot."
wine VEK.EXE &
sleep 3
wine VEK.EXE  # a second start opens the prompt, unless it is open already
sleep 2
/usr/bin/import -window root "$run_dir/prompt.png"
echo "Screenshot of the prompt: $run_dir/prompt.png"
