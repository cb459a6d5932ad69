#!/usr/bin/env bash
# Installs what building and testing VEK needs, from Debian's packages only.
# Idempotent: when everything is present it installs nothing.
set -euo pipefail

native=(cmake g++ make googletest libgtest-dev libgmock-dev libbenchmark-dev)
# The sanitize preset: clang with its sanitizer and libFuzzer runtimes.
sanitize=(clang libclang-rt-14-dev)
cross=(g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686)
# libx11-dev: the end-to-end tests count beeps with a small X client;
# strace holds up the program's writes in their slow-disk runs; nsis builds
# the installer, unzip unpacks the portable ZIP in its test.
wine=(wine wine32:i386 fonts-wine xvfb xdotool imagemagick libx11-dev strace nsis unzip)

# vek-report: its libraries, the fuzzer and the browser its HTML page is tested in.
report=(libcli11-dev nlohmann-json3-dev chromium-headless-shell)
# The Linux program: Qt 6 (qt6-qpa-plugins is only recommended, and holds the
# xcb and offscreen platforms), its translation tools, xcb (where the icon is
# in an X11 tray), and what its
# end-to-end tests drive it with: both kinds of tray host, a private D-Bus,
# AT-SPI for reading the dialog, X tools for clicks and screenshots, libSM
# for a small session manager, rsvg-convert for the scalable icon; dpkg-dev
# and file for CPack's .deb; help2man for vek-report's manual page; lintian,
# appstream and desktop-file-utils judge the package as Debian does.
desktop=(qt6-base-dev qt6-qpa-plugins libgl-dev qt6-tools-dev qt6-l10n-tools libxcb1-dev pkg-config
         xvfb xdotool x11-utils imagemagick dbus-daemon dbus-bin trayer
         haskell-status-notifier-item-utils haskell-gtk-sni-tray-utils
         at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi python3-dbus
         libsm-dev librsvg2-bin dpkg-dev file
         help2man lintian appstream desktop-file-utils
         libxss-dev)  # the X server's idle time, for the away time

want=("${native[@]}" "${sanitize[@]}" "${cross[@]}" "${wine[@]}" "${report[@]}" "${desktop[@]}")
case "${1:-all}" in
  native) want=("${native[@]}" "${sanitize[@]}" "${report[@]}" "${desktop[@]}") ;;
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
