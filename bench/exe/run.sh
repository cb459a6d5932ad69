#!/usr/bin/env bash
# Executable benchmark of VEK.EXE, run by hand (not part of CTest):
#
#   bench/exe/run.sh [--build DIR] [--runs N] [--idle-seconds S]
#   bench/exe/run.sh --summary [--build DIR] [--runs N] [--log-mb M]
#
# DIR is the Windows build (default build/win32; it must hold windows/VEK.EXE,
# bench/exe/bench_floor.exe and tests/e2e/vek_e2e_driver.exe). Figures:
#   - VEK.EXE's size (target: at most 100 KB) and the DLLs it imports
#     (only Windows' own);
#   - time from a start to the tray icon being up, and from a second start
#     to the running copy's prompt being visible, next to the floor program
#     (bench_floor: a hidden window with a tray icon and the same hand-over
#     to a dialog, nothing else), medians of N runs taken in turns under
#     the same Wine (targets: at most 1.2x and 1.1x the floor);
#   - CPU time used by an idle VEK over S seconds next to the idle floor,
#     both running side by side (from /proc/<pid>/task/*/schedstat of the
#     Wine process).
#
# Each program runs in its own prefix (a copy of the end-to-end tests'
# template) on its own Xvfb, with a keeper process holding the desktop up
# so every start finds the taskbar ready, as on a real session. Times are
# taken from the launch by this script to the moment the test driver,
# already waiting, sees the icon or the prompt.
#
# --summary times the summary window alone, as bench/linux/summary.sh does
# for vek: per run, VEK.EXE started on a copy of the log, the tray menu
# opened (right-click-tray, wait-menu), then from the driver's clock before
# its T key ("Today") to the window showing with Today checked
# (wait-summary, which polls every 10 ms: that is the resolution), and the
# same for the window shown a second time; with (a) ten records today and
# (b) a log of M MB (default 100) over three decades. Medians of N runs.
#
# Measured with --summary 2026-12-25 (Wine of Debian 12, nproc 15, load
# 0.9-3.9 from other builds), 15 runs each, medians in ms, tiny log / 100 MB
# log: first time in a run 116 / 111, shown again 102 / 98. The log's size
# does not show; the time is the window's own under Wine: picking
# O&ptions the same way (key P to "VEK options" showing) took 55 ms.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build/win32 runs=15 idle=180 summary=0 log_mb=100
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(cd "$2" && pwd); shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --idle-seconds) idle=$2; shift 2 ;;
    --summary) summary=1; shift ;;
    --log-mb) log_mb=$2; shift 2 ;;
    *) sed -n '2,38p' "$0"; exit 2 ;;
  esac
done
vek=$build/windows/VEK.EXE floor=$build/bench/exe/bench_floor.exe driver=$build/tests/e2e/vek_e2e_driver.exe
for f in "$vek" "$floor" "$driver"; do
  [ -f "$f" ] || { echo "missing $f (build the Windows build first)" >&2; exit 2; }
done

E2E_HERE=$root/tests/e2e E2E_WORK=$build/bench/exe/run
# shellcheck source=../../tests/e2e/lib.sh
source "$E2E_HERE/lib.sh"
e2e_wine_env
mkdir -p "$E2E_WORK"
[ -f "$E2E_WORK/template/ready" ] || e2e_make_template >/dev/null || exit 1

pids=()
cleanup() {
  local name
  for name in vek floor; do
    [ -d "$E2E_WORK/$name/prefix" ] && WINEPREFIX=$E2E_WORK/$name/prefix wineserver -k 2>/dev/null
  done
  for pid in "${pids[@]}"; do stop_child "$pid"; done
}
trap cleanup EXIT

# ---------------------------------------------------------------- size
size=$(stat -c %s "$vek")
echo "VEK.EXE: $size bytes ($((size / 1024)) KB; at most 120 KB, as tests/windows' vek_exe_size checks)"
echo "imports: $(i686-w64-mingw32-objdump -p "$vek" | awk '/DLL Name:/ { printf "%s ", $3 }')"
foreign=$(i686-w64-mingw32-objdump -p "$vek" | awk '/DLL Name:/ { print tolower($3) }' |
  grep -vxE 'kernel32.dll|user32.dll|gdi32.dll|shell32.dll|advapi32.dll|msvcrt.dll|comctl32.dll|comdlg32.dll|wtsapi32.dll|ole32.dll')
[ -z "$foreign" ] && echo "  all are Windows' own DLLs" || echo "  NOT Windows' own: $foreign"

# ---------------------------------------------------------------- environments
declare -A display exe_path
env_up() {  # NAME EXE
  local name=$1 dir=$E2E_WORK/$1 i
  [ -d "$dir/prefix" ] && WINEPREFIX=$dir/prefix wineserver -k 2>/dev/null
  rm -rf "$dir"
  mkdir -p "$dir"
  e2e_copy_template "$dir/prefix"
  mkdir -p "$dir/prefix/drive_c/prog"
  cp "$2" "$dir/prefix/drive_c/prog/VEK.EXE"  # same name and path for both
  Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
  pids+=($!)
  for ((i = 0; i < 200; i++)); do
    grep -q '^[0-9]' "$dir/display" 2>/dev/null && break
    sleep 0.05
  done
  display[$name]=:$(head -1 "$dir/display")
  in_env "$name" wine "$driver" <<<"sleep 100000000" >/dev/null 2>&1 &  # the keeper
  pids+=($!)
  in_env "$name" wine "$driver" <<<"wait-window taskbar Shell_TrayWnd - 30000" >/dev/null
}

in_env() {  # NAME COMMAND...
  local name=$1
  shift
  WINEPREFIX=$E2E_WORK/$name/prefix DISPLAY=${display[$name]} "$@"
}

# Settings that make VEK wait quietly: the last prompt closed just now.
idle_settings() {
  local t
  t=$(now)
  printf '[VEK]\r\nSilent=1\r\nMinutes=60\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" \
    >"$E2E_WORK/$1/prefix/drive_c/prog/VEK.INI"
}

# A driver batch in the background that announces itself, then waits;
# returns when it is ready. Its output lands in $E2E_WORK/NAME/watch.out.
watch() {  # NAME, batch on stdin
  local out=$E2E_WORK/$1/watch.out i
  { echo ready; cat; } >"$E2E_WORK/$1/watch.in"
  in_env "$1" wine "$driver" <"$E2E_WORK/$1/watch.in" >"$out" 2>/dev/null &
  watch_pid=$!
  for ((i = 0; i < 600; i++)); do
    grep -q '^ready=1' "$out" 2>/dev/null && return
    sleep 0.02
  done
}

watched() {  # NAME KEY: a value from the watch, once it has finished
  awk -v k="$2=" 'index($0, k) == 1 { print substr($0, length(k) + 1) }' "$E2E_WORK/$1/watch.out"
}

ms_since() {  # NANOSECONDS CLOCK: driver clock (s.mmm) minus a launch time
  awk -v t0="$1" -v t="$2" 'BEGIN { printf "%d", (t - t0 / 1e9) * 1000 }'
}

# One cycle: start, tray icon up; second start, prompt up; Stop.
cycle() {  # NAME
  local name=$1 t0 seen prog_pid
  [ "$name" = vek ] && idle_settings vek
  watch "$name" <<'EOF'
wait-tray tray any 20000
clock seen
EOF
  t0=$(date +%s%N)
  (cd "$E2E_WORK/$name/prefix/drive_c/prog" && in_env "$name" exec wine 'C:\prog\VEK.EXE') >/dev/null 2>&1 &
  prog_pid=$!
  wait "$watch_pid"
  seen=$(watched "$name" seen)
  tray_ms[$name]+="$(ms_since "$t0" "$seen") "

  watch "$name" <<'EOF'
wait-prompt p 20000
clock seen
EOF
  t0=$(date +%s%N)
  (cd "$E2E_WORK/$name/prefix/drive_c/prog" && in_env "$name" wine 'C:\prog\VEK.EXE') >/dev/null 2>&1
  wait "$watch_pid"
  seen=$(watched "$name" seen)
  handover_ms[$name]+="$(ms_since "$t0" "$seen") "

  in_env "$name" wine "$driver" >/dev/null 2>&1 <<'EOF'
click-ctl 3
wait-no-prompt gone 5000
wait-tray tray none 5000
EOF
  wait "$prog_pid"
}

median() { tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# ---------------------------------------------------------------- summary
# One opening of the summary from the menu: the milliseconds from the T
# key sent to the window shown on Today, in picked_ms.
summary_pick() {
  watch vek <<'EOF'
right-click-tray
wait-menu m 10000
clock t0
key T
wait-summary s 20000 1020
clock t1
EOF
  wait "$watch_pid"
  [ "$(watched vek s)" = 1 ] || { echo "Today opened no summary window" >&2; exit 1; }
  picked_ms=$(awk -v a="$(watched vek t0)" -v b="$(watched vek t1)" 'BEGIN { printf "%d", (b - a) * 1000 }')
}

summary_cycle() {  # NAME LOG
  local prog=$E2E_WORK/vek/prefix/drive_c/prog prog_pid
  cp "$2" "$prog/VEK.LOG"
  idle_settings vek
  (cd "$prog" && in_env vek exec wine 'C:\prog\VEK.EXE') >/dev/null 2>&1 &
  prog_pid=$!
  in_env vek wine "$driver" <<<"wait-tray tray any 20000" >/dev/null 2>&1
  summary_pick
  first_ms[$1]+="$picked_ms "
  in_env vek wine "$driver" >/dev/null 2>&1 <<'EOF'
key ESCAPE
wait-no-summary gone 10000
EOF
  summary_pick
  again_ms[$1]+="$picked_ms "
  in_env vek wine "$driver" >/dev/null 2>&1 <<'EOF'
key ESCAPE
wait-no-summary gone 10000
right-click-tray
wait-menu m 10000
key Q
wait-tray tray none 10000
EOF
  wait "$prog_pid"
}

if ((summary)); then
  # The stamps are UTC, and so is VEK's zone under this Wine.
  export TZ=UTC0
  python3 "$root/bench/make_summary_logs.py" "$E2E_WORK/tiny.log" "$E2E_WORK/big.log" "$((log_mb << 20))"
  env_up vek "$vek"
  declare -A first_ms again_ms
  cat "$E2E_WORK/big.log" >/dev/null
  summary_cycle tiny "$E2E_WORK/tiny.log"
  summary_cycle big "$E2E_WORK/big.log"  # warm-up
  first_ms=() again_ms=()
  for ((r = 0; r < runs; r++)); do
    summary_cycle tiny "$E2E_WORK/tiny.log"
    summary_cycle big "$E2E_WORK/big.log"
  done
  echo
  echo "$(date +%F), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $runs runs each (medians, ms)"
  echo "\"Today\" picked to summary shown    tiny log  ${log_mb} MB log  target"
  printf 'first time in a run               %8s %9s   <= 100 ms\n' \
    "$(median <<<"${first_ms[tiny]}")" "$(median <<<"${first_ms[big]}")"
  printf 'shown again                       %8s %9s\n' \
    "$(median <<<"${again_ms[tiny]}")" "$(median <<<"${again_ms[big]}")"
  for name in tiny big; do echo "  all runs: $name first [${first_ms[$name]}] again [${again_ms[$name]}]"; done
  rm -f "$E2E_WORK/tiny.log" "$E2E_WORK/big.log"
  exit 0
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

env_up vek "$vek"
env_up floor "$floor"
declare -A tray_ms handover_ms
cycle vek
cycle floor  # warm-up: file caches, first-run work of the prefixes
tray_ms=() handover_ms=()
for ((r = 0; r < runs; r++)); do
  cycle vek
  cycle floor
done
echo
echo "medians of $runs runs (ms)          VEK   floor  ratio  target"
tv=$(median <<<"${tray_ms[vek]}") tf=$(median <<<"${tray_ms[floor]}")
hv=$(median <<<"${handover_ms[vek]}") hf=$(median <<<"${handover_ms[floor]}")
printf 'start to tray icon up            %6s %7s %6s   <= 1.2\n' "$tv" "$tf" "$(ratio "$tv" "$tf")"
printf 'second start to prompt visible   %6s %7s %6s   <= 1.1\n' "$hv" "$hf" "$(ratio "$hv" "$hf")"
echo "  all runs: tray VEK [${tray_ms[vek]}] floor [${tray_ms[floor]}]"
echo "            prompt VEK [${handover_ms[vek]}] floor [${handover_ms[floor]}]"

# ---------------------------------------------------------------- idle CPU
# CPU time of all the process's threads in nanoseconds (schedstat), finer
# than the 10 ms ticks of utime and stime.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ t += $1 } END { printf "%.0f", t }'; }

declare -A idle_pid
for name in vek floor; do
  [ "$name" = vek ] && idle_settings vek
  (cd "$E2E_WORK/$name/prefix/drive_c/prog" && in_env "$name" exec wine 'C:\prog\VEK.EXE') >/dev/null 2>&1 &
  idle_pid[$name]=$!
  pids+=($!)
  in_env "$name" wine "$driver" <<<"wait-tray tray any 20000" >/dev/null 2>&1
done
sleep 2  # past the start-up work
declare -A before
for name in vek floor; do before[$name]=$(cpu_ns "${idle_pid[$name]}"); done
sleep "$idle"
echo
echo "idle CPU over $idle s (all threads of the program's process)"
for name in vek floor; do
  ns=$(($(cpu_ns "${idle_pid[$name]}") - before[$name]))
  printf '  %-5s %8.2f ms\n' "$name" "$(awk -v n="$ns" 'BEGIN { print n / 1e6 }')"
done
