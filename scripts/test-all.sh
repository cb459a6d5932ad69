#!/usr/bin/env bash
# Installs what is missing, builds every preset and runs every test: the unit
# tests natively, under the sanitizers (with the fuzzers) and under Wine, and
# the end-to-end tests. What users download is built and checked on the
# way: the .deb (linux_package: lintian and the other Debian checks) and the
# Windows installer and portable ZIP (e2e_installer, under Wine).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh all
jobs=$(nproc)

status=0
# sanitize: the native unit tests again under ASan and UBSan, and a short
# run of every fuzzer.
for preset in native sanitize win32; do
  echo "== $preset: configure and build"
  # Warnings are errors here, so CI fails on a new one.
  cmake --preset "$preset" -DVEK_WARNINGS_AS_ERRORS=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs" || status=1
done
exit $status
