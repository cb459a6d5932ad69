#!/usr/bin/env bash
# How fast vek's summary window opens, with a tiny log and with a 100 MB
# one, run by hand (not part of CTest):
#
#   bench/linux/summary.sh [--vek PATH] [--runs N] [--log-mb M]
#
# PATH defaults to build/native/linux/vek. It runs on one Xvfb with the
# trayer X11 tray and a private session bus, with its own HOME and XDG
# folders, in the zone UTC. Each run starts vek, waits for its icon to
# dock, right-clicks it, waits for the menu to be mapped, presses T (the
# menu's "Today") and times the key press to the window "VEK summary"
# being viewable; then Esc, the menu again, T again: the same for the window
# shown a second time (it is made once a run); then vek ends. N runs
# (default 15) each with (a) a log of ten records today and (b) a log of
# M MB (default 100) over three decades up to a few minutes ago, one record
# every few minutes, every record another answer than the one before, some
# of them beyond ASCII; made once into the run's folder. Medians; the
# target: the 100 MB case within 100 ms and close to the tiny one.
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
vek=$root/build/native/linux/vek
runs=15 log_mb=100
while [ $# -gt 0 ]; do
  case $1 in
    --vek) vek=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --log-mb) log_mb=$2; shift 2 ;;
    *) sed -n '2,18p' "$0"; exit 2 ;;
  esac
done
[ -x "$vek" ] || { echo "missing $vek (build the native build first, or name it)" >&2; exit 2; }
vek=$(realpath "$vek")
for tool in Xvfb dbus-daemon trayer xdotool xwininfo python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done

W=$(mktemp -d "${TMPDIR:-/tmp}/vek-summary-bench.XXXXXX")
kLimitSeconds=20  # for any one thing awaited

bench_name=summary.sh
# shellcheck source=session.sh
source "$root/bench/linux/session.sh"

# ---------------------------------------------------------------- the logs
# The zone is UTC, so the stamps are the moments' UTC fields.
export TZ=UTC0
tiny=$W/tiny.log big=$W/big.log
python3 "$root/bench/make_summary_logs.py" "$tiny" "$big" "$((log_mb << 20))"
[ -s "$big" ] || die "could not write the logs"
echo "big log: $(stat -c %s "$big") bytes; tiny log: $(stat -c %s "$tiny") bytes"


H=$W/home
mkdir -p "$H/.config/vek" "$H/.local/share/vek" "$W/runtime"
chmod 700 "$W/runtime"
in_home() {
  HOME=$H XDG_CONFIG_HOME=$H/.config XDG_DATA_HOME=$H/.local/share XDG_CACHE_HOME=$H/.cache \
    XDG_RUNTIME_DIR=$W/runtime exec "$@"
}

# vek waits quietly: the last prompt just now, the next in an hour.
quiet_settings() {
  local t
  t=$(date +%s)
  printf '[VEK]\r\nSilent=1\r\nMinutes=60\r\nLastCheck=%s\r\nQuitTime=%s\r\n' "$t" "$t" \
    >"$H/.config/vek/vek.ini"
}

# The docked icon's centre, "X Y" (as in run.sh); false while not docked.
icon_centre() {
  local tree re
  tree=$(xwininfo -root -tree) || return 1
  re=$'\n'" {6,}0x[0-9a-f]+ \"vek\": \\(\"vek\" \"vek\"\\)  ([0-9]+)x([0-9]+)[-+0-9]+  \\+(-?[0-9]+)\\+(-?[0-9]+)"
  [[ $tree =~ $re ]] && ((BASH_REMATCH[1] > 1 && BASH_REMATCH[2] > 1)) || return 1
  echo "$((BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((BASH_REMATCH[4] + BASH_REMATCH[2] / 2))"
}
docked() { icon_centre >/dev/null; }
viewable() { [[ $(xwininfo -name "$1" 2>/dev/null) == *IsViewable* ]]; }
summary_up() { viewable "VEK summary"; }
summary_gone() { ! summary_up; }
# The tray menu: Qt's popup, a top-level override-redirect window of vek's
# class, viewable, with the size of a menu (the icon's windows are small).
menu_up() {
  local id
  for id in $(xdotool search --onlyvisible --class '^vek$' 2>/dev/null); do
    [[ $(xwininfo -id "$id" 2>/dev/null) =~ Override\ Redirect\ State:\ yes ]] || continue
    [[ $(xwininfo -id "$id") =~ Height:\ ([0-9]+) ]] && ((BASH_REMATCH[1] > 60)) && return 0
  done
  return 1
}
menu_gone() { ! menu_up; }

us() { echo "${EPOCHREALTIME/./}"; }
ms_since() { awk -v a="$1" -v b="$(us)" 'BEGIN { printf "%.1f", (b - a) / 1000 }'; }

forget() {
  local i
  for i in "${!pids[@]}"; do [ "${pids[$i]}" = "$1" ] && unset 'pids[i]'; done
}

# Right click on the icon, the menu, then T pressed: "Today". The clock
# starts when the press has been sent (keydown returns right after it).
# A right click right after the summary window closed may open no menu
# (seen under Xvfb and trayer); it is then given again, and counted.
retries=0
pick_today() {
  local xy t0 try
  xy=$(icon_centre) || die "the icon is gone"
  for ((try = 0; ; try++)); do
    ((try < 5)) || die "right clicks opened no menu"
    # shellcheck disable=SC2086
    xdotool mousemove $xy click 3
    wait_for 2 menu_up && break
    retries=$((retries + 1))
  done
  xdotool keydown t
  t0=$(us)
  wait_for $kLimitSeconds summary_up || die "Today opened no summary window"
  picked_ms=$(ms_since "$t0")
  xdotool keyup t
}

declare -A first_ms again_ms
cycle() {  # LOG-NAME LOG-FILE
  local pid
  cp "$2" "$H/.local/share/vek/vek.log"
  quiet_settings
  in_home "$vek" >>"$W/vek.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  wait_for $kLimitSeconds docked || die "the icon did not dock"
  ! viewable Vek || die "a prompt came by itself"
  pick_today
  first_ms[$1]+="$picked_ms "
  xdotool key Escape
  wait_for $kLimitSeconds summary_gone || die "Esc left the summary window open"
  pick_today
  again_ms[$1]+="$picked_ms "
  end_pid "$pid"
  wait "$pid" 2>/dev/null
  forget "$pid"
}

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

cat "$big" >/dev/null  # into the page cache, as a diary in daily use is
cycle tiny "$tiny"
cycle big "$big"  # warm-up: file caches, the font cache, trayer's first icons
first_ms=() again_ms=()
for ((r = 0; r < runs; r++)); do
  cycle tiny "$tiny"
  cycle big "$big"
done

ft=$(median <<<"${first_ms[tiny]}") fb=$(median <<<"${first_ms[big]}")
at=$(median <<<"${again_ms[tiny]}") ab=$(median <<<"${again_ms[big]}")
echo
echo "$(date +%F), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), $runs runs each in turns (medians)"
echo
echo "| \"Today\" picked to summary window mapped (ms) | tiny log | $((log_mb)) MB log | difference | target |"
echo "|---|---:|---:|---:|---|"
for row in "first time in a run|$ft|$fb" "shown again|$at|$ab"; do
  IFS='|' read -r what t b <<<"$row"
  awk -v w="$what" -v t="$t" -v b="$b" 'BEGIN {
    printf "| %-20s | %8s | %8s | %+8.1f | <= 100 ms: %s |\n", w, t, b, b - t, (b <= 100 ? "met" : "MISSED") }'
done
echo
echo "right clicks given again: $retries"
echo "all runs:"
for name in tiny big; do
  echo "  $name first [${first_ms[$name]}]"
  echo "  $name again [${again_ms[$name]}]"
done
