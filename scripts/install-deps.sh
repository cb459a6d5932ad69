#!/usr/bin/env bash
# Installs what building and testing VEK needs, from Debian's packages only.
# Idempotent: when everything is present it installs nothing.
set -euo pipefail

native=(cmake g++ make googletest libgtest-dev libgmock-dev libbenchmark-dev)
cross=(g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686)
# libx11-dev: the end-to-end tests count beeps with a small X client.
wine=(wine wine32:i386 fonts-wine xvfb xdotool imagemagick libx11-dev)

# vek-report: its libraries, the fuzzer and the browser its HTML page is tested in.
report=()
# The Linux program: Qt 6 and what its end-to-end tests drive it with.
desktop=()

want=("${native[@]}" "${cross[@]}" "${wine[@]}" "${report[@]}" "${desktop[@]}")
case "${1:-all}" in
  native) want=("${native[@]}" "${report[@]}" "${desktop[@]}") ;;
  all) ;;
  *) echo "usage: $0 [native|all]" >&2; exit 2 ;;
esac

missing=()
for pkg in "${want[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$' \
   && ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
