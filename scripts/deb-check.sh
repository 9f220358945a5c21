#!/usr/bin/env bash
# Builds the Debian package and installs it, with apt-get as a player would,
# into a fresh minimal Debian (debootstrap, kept in a cache outside the
# checkout), then runs velmedit-cli diff and starts the editor offscreen with
# a save as its argument. Before that, lintian must find no error in the
# package. Needs root (chroot) and the Debian mirror.
#   scripts/deb-check.sh
set -eu
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
scripts/setup.sh
missing=""
for p in debootstrap dpkg-dev file lintian; do dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"; done
[ -z "$missing" ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing >/dev/null

build="$root/build/package"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELMEDIT_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target velmedit velmedit-cli make_demo_save
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/velmedit_*_amd64.deb)
echo "deb-check: $(basename "$deb") ($(du -k "$deb" | cut -f1) KB)"
dpkg-deb -f "$deb" Depends Recommends
version=$(sed -n 's/^project(velmedit VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
case "$(basename "$deb")" in "velmedit_${version}_amd64.deb") ;; *) echo "deb-check: the package is not named for version $version" >&2; exit 1 ;; esac
# What a distribution checks first: no errors (warnings are printed, not fatal).
rc=0; lintian --fail-on error "$deb" >"$build/lintian.txt" 2>&1 || rc=$?
cat "$build/lintian.txt"
[ "$rc" = 0 ] || { echo "deb-check: lintian reports errors" >&2; exit 1; }

cache=${VELMEDIT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmedit}
base="$cache/debian-minbase"
if [ ! -f "$base/.ready" ]; then
  rm -rf "$base"
  # Not from comments: Debian's images name a dated snapshot there.
  mirror=$(grep -hvE '^[[:space:]]*#' /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null |
           grep -oE 'https?://[^ ]+/debian/?' | head -n1)
  debootstrap --variant=minbase bookworm "$base" "${mirror:-http://deb.debian.org/debian}" >"$cache/debootstrap.log" 2>&1 ||
    { tail -n 20 "$cache/debootstrap.log" >&2; exit 1; }
  touch "$base/.ready"
fi
# Every run starts from the same fresh system: a copy of the untouched one.
sys="$cache/debian-check"
rm -rf "$sys" && cp -a "$base" "$sys"
cp /etc/resolv.conf "$sys/etc/resolv.conf"
cp "$deb" "$sys/tmp/"
cp "$build/make_demo_save" "$sys/tmp/"
mount -t proc proc "$sys/proc"
trap 'umount "$sys/proc" 2>/dev/null || true' EXIT
in_sys() { chroot "$sys" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }
in_sys apt-get update -q >/dev/null
in_sys env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")" >"$cache/deb-install.log" 2>&1 ||
  { tail -n 20 "$cache/deb-install.log" >&2; exit 1; }
in_sys sh -ec '
  command -v velmedit velmedit-cli
  test -f /usr/share/applications/velmedit.desktop
  test -f /usr/share/mime/packages/velmedit.xml
  grep -q "application/x-velmedit-card" /usr/share/mime/packages/velmedit.xml
  grep -q "application/x-velmedit-pack" /usr/share/mime/packages/velmedit.xml
  test -f /usr/share/icons/hicolor/scalable/apps/velmedit.svg
  for size in 16 24 32 48 64 128 256; do test -s /usr/share/icons/hicolor/${size}x${size}/apps/velmedit.png; done
  grep -q "^License: GPL-3.0-or-later" /usr/share/doc/velmedit/copyright
  test "$(velmedit --version)" = "velmedit '"$version"'"
  test "$(velmedit-cli --version)" = "velmedit-cli '"$version"'"
  cd /tmp && ./make_demo_save A.tnh && cp A.tnh B.tnh
  printf "\170" | dd of=B.tnh bs=1 seek=$((59677 + 87 * 17 + 37)) conv=notrunc 2>/dev/null
  rc=0; velmedit-cli diff A.tnh B.tnh >diff.txt || rc=$?
  test "$rc" = 1
  cat diff.txt
  # The same in Traditional: the catalogue and the names travel inside the programs.
  rc=0; velmedit-cli --lang zh_TW diff A.tnh B.tnh >diff-tw.txt || rc=$?
  test "$rc" = 1
  grep -q "^武將 17.袁紹	統率	" diff-tw.txt
  cat diff-tw.txt
  # A person carried to another save as an officer card.
  velmedit-cli card export A.tnh 17 yuan.tnhcard
  velmedit-cli card import B.tnh 700 yuan.tnhcard
  # A cast carried as a pack onto the free new-person slots.
  velmedit-cli pack export A.tnh cast.tnhpack "序号>=17 序号<=19"
  velmedit-cli pack import B.tnh cast.tnhpack
  # The editor starts and keeps running with the save open until stopped.
  rc=0; QT_QPA_PLATFORM=offscreen timeout 8 velmedit /tmp/A.tnh >editor.log 2>&1 || rc=$?
  cat editor.log
  test "$rc" = 124
  rc=0; QT_QPA_PLATFORM=offscreen timeout 8 velmedit --lang zh_TW /tmp/A.tnh >editor-tw.log 2>&1 || rc=$?
  cat editor-tw.log
  test "$rc" = 124
'
echo "deb-check: passed ($(( $(date +%s) - started )) s)"
