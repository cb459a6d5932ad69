#!/usr/bin/env bash
# Benchmark of the Linux program vek against a bare Qt floor, run by hand
# (not part of CTest):
#
#   bench/linux/run.sh [--vek PATH] [--floor PATH] [--runs N] [--idle-seconds S]
#
# PATH defaults to build/native/linux/vek and build/native/bench/linux/
# bench_linux_floor (the floor: a tray icon, and a dialog with one line
# edit on a click or a second start). Both run on one Xvfb with the trayer
# X11 tray and a private session bus, each with its own HOME and XDG
# folders; vek's settings make no prompt come by itself. In turns, N runs
# each (default 15), medians of:
#   - start to tray icon docked (target: at most 1.2x the floor);
#   - click on the icon to prompt mapped (at most 1.2x);
#   - second start to prompt mapped (reported, no target);
#   - resident memory with the tray up and idle a second (at most 1.2x);
# then both idle side by side for S seconds (default 60) and their wake-ups
# are counted: context switches of all threads (target: none beyond the
# floor's but vek's one-minute tick).
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
vek=$root/build/native/linux/vek floor=$root/build/native/bench/linux/bench_linux_floor
runs=15 idle=60
while [ $# -gt 0 ]; do
  case $1 in
    --vek) vek=$2; shift 2 ;;
    --floor) floor=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --idle-seconds) idle=$2; shift 2 ;;
    *) sed -n '2,20p' "$0"; exit 2 ;;
  esac
done
for f in "$vek" "$floor"; do
  [ -x "$f" ] || { echo "missing $f (build the native build first, or name it)" >&2; exit 2; }
done
vek=$(realpath "$vek") floor=$(realpath "$floor")
for tool in Xvfb dbus-daemon trayer xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

W=$(mktemp -d "${TMPDIR:-/tmp}/vek-bench.XXXXXX")
kVekTickSeconds=60      # DesktopFrontEnd::kTickMs
kVekTrayGraceSeconds=5  # DesktopFrontEnd::kTrayGraceMs: a one-off check after the start
kLimitSeconds=20        # for any one thing awaited

bench_name=run.sh
# shellcheck source=session.sh
source "$root/bench/linux/session.sh"

declare -A program=([vek]=$vek [floor]=$floor)
declare -A window=([vek]=vek [floor]=$(basename "$floor"))  # the tray icon's X11 name
for name in vek floor; do
  mkdir -p "$W/$name/home/.config/vek" "$W/$name/runtime"
  chmod 700 "$W/$name/runtime"
done

# COMMAND with NAME's own HOME and XDG folders, in place of the shell that
# runs it: started with &, $! is the program's own PID.
in_home() {  # NAME COMMAND...
  local h=$W/$1/home
  HOME=$h XDG_CONFIG_HOME=$h/.config XDG_DATA_HOME=$h/.local/share XDG_CACHE_HOME=$h/.cache \
    XDG_RUNTIME_DIR=$W/$1/runtime exec "${@:2}"
}

# vek waits quietly: the last prompt just now, the next in an hour.
quiet_settings() {
  local t
  t=$(date +%s)
  printf '[VEK]\r\nSilent=1\r\nMinutes=60\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" \
    >"$W/vek/home/.config/vek/vek.ini"
}

start() {  # NAME: in the background, PID in started
  [ "$1" = vek ] && quiet_settings
  in_home "$1" "${program[$1]}" >>"$W/$1.log" 2>&1 &
  started=$!
  pids+=("$started")
}

# The docked icon: the program's window inside trayer's panel (deeper in
# the tree than the root's own windows), "X Y" of its centre; false while
# it is not docked. One xwininfo and no pipe: each poll costs a few ms.
icon_centre() {  # NAME
  local tree n=${window[$1]} re
  tree=$(xwininfo -root -tree) || return 1
  re=$'\n'" {6,}0x[0-9a-f]+ \"$n\": \\(\"$n\" \"$n\"\\)  ([0-9]+)x([0-9]+)[-+0-9]+  \\+(-?[0-9]+)\\+(-?[0-9]+)"
  [[ $tree =~ $re ]] && ((BASH_REMATCH[1] > 1 && BASH_REMATCH[2] > 1)) || return 1
  echo "$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"
}
docked() { icon_centre "$1" >/dev/null; }
# Both programs title their prompt "Vek"; only one runs at a time here.
prompt_mapped() { [[ $(xwininfo -name Vek 2>/dev/null) == *IsViewable* ]]; }
prompt_gone() { ! prompt_mapped; }

us() { echo "${EPOCHREALTIME/./}"; }
ms_since() { awk -v a="$1" -v b="$(us)" 'BEGIN { printf "%.1f", (b - a) / 1000 }'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# Context switches, voluntary and not, of all threads or of the main one.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/_ctxt_switches:/ { s += $2 } END { print s + 0 }'; }
main_switches() { awk '/_ctxt_switches:/ { s += $2 } END { print s + 0 }' "/proc/$1/status"; }

# An ended child leaves the list, so the clean-up never signals a PID
# that has since gone to another process.
forget() {
  local i
  for i in "${!pids[@]}"; do [ "${pids[$i]}" = "$1" ] && unset 'pids[i]'; done
}
stop() {  # PID
  end_pid "$1"
  wait "$1" 2>/dev/null
  forget "$1"
}

declare -A start_ms click_ms second_ms rss
cycle() {  # NAME: start, docked, idle a second, click, prompt; Esc; second start, prompt; end
  local name=$1 t0 pid xy
  t0=$(us)
  start "$name"
  pid=$started
  wait_for $kLimitSeconds docked "$name" || die "$name: the icon did not dock"
  start_ms[$name]+="$(ms_since "$t0") "
  sleep 1
  rss[$name]+="$(rss_kb "$pid") "
  # A prompt already up would be taken for the click's.
  ! prompt_mapped || die "$name: a prompt came by itself"

  xy=$(icon_centre "$name")
  # shellcheck disable=SC2086
  xdotool mousemove $xy
  # Qt's X11 tray icon acts on the press. xdotool takes some 30 ms to start
  # and waits between press and release, so the clock starts when the
  # press has been sent (mousedown returns right after it).
  xdotool mousedown 1
  t0=$(us)
  wait_for $kLimitSeconds prompt_mapped || die "$name: a click opened no prompt"
  click_ms[$name]+="$(ms_since "$t0") "
  xdotool mouseup 1
  xdotool key Escape
  wait_for $kLimitSeconds prompt_gone || die "$name: Esc left the prompt open"

  t0=$(us)
  in_home "$name" "${program[$name]}" >>"$W/$name.log" 2>&1 &
  pids+=("$!")
  wait_for $kLimitSeconds prompt_mapped || die "$name: a second start opened no prompt"
  second_ms[$name]+="$(ms_since "$t0") "
  stop $!  # it hands over and ends by itself
  stop "$pid"
}

# A sleep that a TERM cuts short (bash runs traps only between commands).
nap() {
  sleep "$1" &
  wait $!
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "met" : "MISSED") }'; }

cycle vek
cycle floor  # warm-up: file caches, the font cache, trayer's first icons
start_ms=() click_ms=() second_ms=() rss=()
for ((r = 0; r < runs; r++)); do
  cycle vek
  cycle floor
done

# ---------------------------------------------------------------- idle
declare -A idle_pid before main_before
for name in vek floor; do
  start "$name"
  idle_pid[$name]=$started
  wait_for $kLimitSeconds docked "$name" || die "$name: the icon did not dock"
done
# Past vek's one-off tray check after the start: idle from here on.
nap $((kVekTrayGraceSeconds + 1))
for name in vek floor; do
  before[$name]=$(switches "${idle_pid[$name]}")
  main_before[$name]=$(main_switches "${idle_pid[$name]}")
done
nap "$idle"
declare -A wakeups main_wakeups
for name in vek floor; do
  wakeups[$name]=$(($(switches "${idle_pid[$name]}") - before[$name]))
  main_wakeups[$name]=$(($(main_switches "${idle_pid[$name]}") - main_before[$name]))
done
# vek's ticks in the window, which began grace + 1 s after its start.
ticks=$(((kVekTrayGraceSeconds + 1 + idle) / kVekTickSeconds))

# ---------------------------------------------------------------- table
row() {  # FIGURE VEK FLOOR TARGET-RATIO
  local r
  r=$(ratio "$2" "$3")
  printf '| %-40s | %8s | %8s | %5s | <= %s: %s |\n' "$1" "$2" "$3" "$r" "$4" "$(verdict "$r" "$4")"
}
sv=$(median <<<"${start_ms[vek]}") sf=$(median <<<"${start_ms[floor]}")
cv=$(median <<<"${click_ms[vek]}") cf=$(median <<<"${click_ms[floor]}")
hv=$(median <<<"${second_ms[vek]}") hf=$(median <<<"${second_ms[floor]}")
mv=$(median <<<"${rss[vek]}") mf=$(median <<<"${rss[floor]}")
extra=$((wakeups[vek] - wakeups[floor]))
echo
echo "$(date +%F), $(nproc) cores, $runs runs each in turns (medians), idle $idle s"
echo
echo "| figure                                   |      vek |    floor | ratio | target |"
echo "|---|---:|---:|---:|---|"
row "start to tray icon docked (ms)" "$sv" "$sf" 1.2
row "click on the icon to prompt mapped (ms)" "$cv" "$cf" 1.2
printf '| %-40s | %8s | %8s | %5s | (none) |\n' "second start to prompt mapped (ms)" "$hv" "$hf" "$(ratio "$hv" "$hf")"
row "resident memory, idle (KB)" "$mv" "$mf" 1.2
printf '| %-40s | %8s | %8s | %5s | vek - floor <= %d tick(s): %s |\n' \
  "wake-ups over $idle s idle, all threads" "${wakeups[vek]}" "${wakeups[floor]}" \
  "$(ratio "${wakeups[vek]}" "$((wakeups[floor] > 0 ? wakeups[floor] : 1))")" "$ticks" \
  "$( ((extra <= ticks)) && echo met || echo MISSED)"
printf '| %-40s | %8s | %8s | %5s | (part of the above) |\n' "  of these, the main thread" \
  "${main_wakeups[vek]}" "${main_wakeups[floor]}" \
  "$(ratio "${main_wakeups[vek]}" "$((main_wakeups[floor] > 0 ? main_wakeups[floor] : 1))")"
echo
echo "all runs:"
for name in vek floor; do
  echo "  $name start  [${start_ms[$name]}]"
  echo "  $name click  [${click_ms[$name]}]"
  echo "  $name second [${second_ms[$name]}]"
  echo "  $name RSS    [${rss[$name]}]"
done
