#!/usr/bin/env bash
# Builds VEK.EXE and runs it under Wine from build/run/ (its VEK.INI and
# VEK.LOG land beside it). With a display ($DISPLAY) it runs there until you
# press "Stop" in its prompt. Without one it runs in a virtual X server,
# saves a screenshot of the prompt to build/run/prompt.png and stops.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh all
cmake --preset win32 >/dev/null
cmake --build --preset win32 --target vek -j "$(nproc)"

run_dir=$root/build/run
mkdir -p "$run_dir"
cp build/win32/windows/VEK.EXE "$run_dir/"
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
