#!/usr/bin/env bash
# Runs a Windows console program under Wine in a quiet 32-bit prefix kept for
# unit tests (VEK_UNIT_WINEPREFIX, default under /tmp). `--init` only makes
# the prefix. Used as CMake's cross-compiling emulator.
set -euo pipefail
export WINEPREFIX=${VEK_UNIT_WINEPREFIX:-/tmp/vek-unit-wine-$(id -u)}
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    rm -rf "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1
    wineserver -w
  fi
  # A Wine server and services started by the program itself would keep its
  # output open until the last Wine program of the prefix ends, and its test
  # would last as long as the longest beside it: they start here, detached.
  if wineserver -p10 </dev/null >/dev/null 2>&1 9>&-; then
    wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- || true
  fi
) 9>"$WINEPREFIX.lock"

[ "${1:-}" = --init ] && exit 0
exec wine "$@"
