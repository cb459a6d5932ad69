#!/usr/bin/env bash
# Installs what is missing, builds both builds and runs every test: the unit
# tests natively and under Wine, then the end-to-end tests of VEK.EXE.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all
jobs=$(nproc)

status=0
for preset in native win32; do
  echo "== $preset: configure and build"
  # Warnings are errors here, so CI fails on a new one.
  cmake --preset "$preset" -DVEK_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
