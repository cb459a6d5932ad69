#!/usr/bin/env bash
# The .deb end to end: CPack builds it from the install rules, dpkg installs
# it into a scratch root (its own dpkg database, so the machine is not
# touched), the installed binary runs one scenario (German, no tray: it
# needs the installed translations), and dpkg removes it again, leaving no
# file of the package behind.
#
#   package.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/root/var/lib/dpkg/updates" "$work/root/var/lib/dpkg/info"
: >"$work/root/var/lib/dpkg/status"

(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log")
deb=$(ls "$work"/cpack/vek_*.deb)
echo "package: $deb"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sort >"$work/contents.txt"
for f in ./usr/bin/vek ./usr/bin/vek-report ./usr/share/applications/vek.desktop ./usr/share/vek/translations/vek_de.qm \
         ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48}/apps/vek.png \
         ./usr/share/icons/hicolor/scalable/apps/vek.svg; do
  grep -qx "$f" "$work/contents.txt" || { echo "FAIL: $f not in the package"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q qt6-qpa-plugins || { echo "FAIL: no dependency on qt6-qpa-plugins"; exit 1; }

# Dependencies are the machine's, not the scratch root's.
dpkg --root="$work/root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1
[ -x "$work/root/usr/bin/vek" ] || { echo "FAIL: not installed"; exit 1; }

bash "$here/e2e/run.sh" --work "$work/e2e" --vek "$work/root/usr/bin/vek" no_tray

dpkg --root="$work/root" --force-depends --force-not-root --log=/dev/null -r vek >>"$work/dpkg.log" 2>&1
left=$( (find "$work/root/usr" -type f 2>/dev/null || true) | head -5)
[ -z "$left" ] || { echo "FAIL: files left after removal: $left"; exit 1; }
echo "PASS package: built, installed, ran, removed"
