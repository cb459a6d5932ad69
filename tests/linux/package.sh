#!/usr/bin/env bash
# The .deb end to end: CPack builds it from the install rules; Debian's
# tools judge it (lintian with every tag it has, appstreamcli on the
# AppStream metadata, desktop-file-validate on the launcher, groff on the
# manual pages); dpkg installs it into a scratch root (its own dpkg
# database, so the machine is not touched), the installed binary runs one
# scenario (German, no tray: it needs the installed translations), and dpkg
# removes it again, leaving no file of the package behind.
#
#   package.sh BUILD_DIR WORK_DIR [SOURCE_DIR]
set -euo pipefail
build=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=${3:-$here/../..}
failed=0
check() {  # DESCRIPTION COMMAND...: runs it, its output kept in the work folder
  local log
  log="$work/check-$((++checks)).log"
  if "${@:2}" >"$log" 2>&1; then
    echo "ok: $1"
  else
    echo "FAIL: $1"
    sed 's/^/    /' "$log"
    failed=1
  fi
}
checks=0
rm -rf "$work"
mkdir -p "$work/root/var/lib/dpkg/updates" "$work/root/var/lib/dpkg/info"
: >"$work/root/var/lib/dpkg/status"

(cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log")
deb=$(ls "$work"/cpack/vek_*.deb)
echo "package: $deb"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sort >"$work/contents.txt"
for f in ./usr/bin/vek ./usr/bin/vek-report ./usr/share/applications/vek.desktop ./usr/share/vek/translations/vek_de.qm \
         ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48}/apps/vek.png \
         ./usr/share/icons/hicolor/scalable/apps/vek.svg ./usr/share/man/man1/vek.1.gz \
         ./usr/share/man/man1/vek-report.1.gz ./usr/share/doc/vek/copyright ./usr/share/doc/vek/changelog.gz; do
  grep -qx "$f" "$work/contents.txt" || { echo "FAIL: $f not in the package"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q qt6-qpa-plugins || { echo "FAIL: no dependency on qt6-qpa-plugins"; exit 1; }
# The Qt libraries it links, as dpkg-shlibdeps found them, with versions.
check "Depends names the Qt libraries with their versions" \
  grep -qE 'libqt6widgets6 \(>= [0-9.]+\)' <(dpkg-deb -f "$deb" Depends)

# Every tag lintian knows, down to the pedantic and experimental ones; the
# tags it may still give are listed with their reasons in linux/README.md.
check "lintian finds nothing" lintian --pedantic --display-experimental \
  --fail-on error,warning,info,pedantic,experimental "$deb"

# Dependencies are the machine's, not the scratch root's.
dpkg --root="$work/root" --force-depends --force-not-root --log=/dev/null -i "$deb" >"$work/dpkg.log" 2>&1
[ -x "$work/root/usr/bin/vek" ] || { echo "FAIL: not installed"; exit 1; }
share=$work/root/usr/share

check "the launcher passes desktop-file-validate" desktop-file-validate "$share/applications/vek.desktop"
metainfo=$(ls "$share"/metainfo/*.metainfo.xml)
check "the AppStream metadata passes appstreamcli validate" \
  appstreamcli validate --no-net --pedantic "$metainfo"
check "the metadata's launchable is the installed launcher" \
  grep -q '<launchable type="desktop-id">vek.desktop</launchable>' "$metainfo"
# The screenshot the metadata points to is one the tests make (doc/), and
# its stated size is that picture's.
screenshot_matches() {
  local image name want got
  image=$(sed -n 's:.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*:\1x\2 \3:p' "$metainfo")
  name=$(basename "${image#* }")
  want=${image%% *}
  got=$(identify -format '%wx%h' "$source_dir/doc/$name") || return 1
  echo "metadata: $name $want; doc/$name: $got"
  [ "$want" = "$got" ]
}
check "the screenshot is doc/'s picture, at its size" screenshot_matches
changelog_version() { zcat "$share/doc/vek/changelog.gz" >"$work/changelog" && dpkg-parsechangelog -l "$work/changelog" -S Version; }
check "the changelog's newest entry is this version" \
  test "$(changelog_version)" = "$(dpkg-deb -f "$deb" Version)"
for page in vek vek-report; do
  manual_page_clean() { local out; out=$(zcat "$share/man/man1/$1.1.gz" | LC_ALL=C.UTF-8 groff -man -ww -z -Tutf8 2>&1); echo "$out"; [ -z "$out" ]; }
  check "manual page $page(1) renders without a warning" manual_page_clean "$page"
done
check "vek-report(1) lists vek-report's options" \
  bash -c 'zcat "$1" | groff -man -Tascii 2>/dev/null | grep -q -- "--timeline"' _ "$share/man/man1/vek-report.1.gz"
[ "$failed" = 0 ] || exit 1

bash "$here/e2e/run.sh" --work "$work/e2e" --vek "$work/root/usr/bin/vek" no_tray

dpkg --root="$work/root" --force-depends --force-not-root --log=/dev/null -r vek >>"$work/dpkg.log" 2>&1
left=$( (find "$work/root/usr" -type f 2>/dev/null || true) | head -5)
[ -z "$left" ] || { echo "FAIL: files left after removal: $left"; exit 1; }
echo "PASS package: built, installed, ran, removed"
