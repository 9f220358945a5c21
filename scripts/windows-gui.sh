#!/usr/bin/env bash
# The whole editor as Windows programs: cross-builds velmedit.exe,
# velmedit-cli.exe and every test program with MinGW-w64 against Qt for
# Windows, runs every test program under Wine (offscreen, on a virtual X
# display, in a private prefix), starts the editor on the demo save and
# checks its caption, and lays out and zips the player's folder, then opens
# a save and imports a WebP portrait from the unzipped folder in a fresh
# prefix. Fails when anything fails.
#   scripts/windows-gui.sh            (everything lands in build-win/)
# Environment: VELMEDIT_CACHE (default ~/.cache/velmedit) holds Qt for Windows
# and its WebP plugin;
# VELMEDIT_WIN_TESTS="a_test b_test" runs only those test programs.
set -eu
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
scripts/setup.sh --windows-gui

out="$root/build-win"
build="$out/build"
cache=${VELMEDIT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmedit}
jobs=$(nproc)
mkdir -p "$out"
log() { echo "windows-gui: $*"; }
fail() { echo "windows-gui: $*" >&2; exit 1; }

qt=$(scripts/windows-qt.sh "$cache")
qt_ready=$(date +%s)
log "Qt for Windows in $qt ($((qt_ready - started)) s)"
webp=$(scripts/windows-webp.sh "$cache")
webp_ready=$(date +%s)
log "its WebP plugin in $webp ($((webp_ready - qt_ready)) s)"

# ---- cross-build ----------------------------------------------------------
wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
[ -z "$wine" ] && wine=$(command -v wine || true)
[ -n "$wine" ] || fail "Wine not found"
wineserver=$(command -v wineserver || true)
[ -z "$wineserver" ] && wineserver=$(dirname "$wine")/wineserver
version=$(sed -n 's/^project(velmedit VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_BUILD_TYPE=Release -DVELMEDIT_TESTS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" >"$out/configure.log" ||
  { cat "$out/configure.log" >&2; fail "configure failed"; }
cmake --build "$build" -j "$jobs" >"$out/build.log" 2>&1 || { grep -E "error|FAILED" -A5 "$out/build.log" | head -n 60 >&2; fail "build failed"; }
built=$(date +%s)
log "cross-built in $((built - webp_ready)) s"

# ---- Wine -----------------------------------------------------------------
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="  # no Mono or Gecko installer on first use
export LC_ALL=C.UTF-8                        # Wine hands file names over as UTF-8
unset WAYLAND_DISPLAY

# Wine's desktop needs an X display even for Qt's offscreen platform.
display=
for n in $(seq 90 130); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
[ -n "$display" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
prefixes=()
cleanup() {
  for p in "${prefixes[@]}"; do WINEPREFIX=$p "$wineserver" -k >/dev/null 2>&1 || true; done
  kill "$xvfb" >/dev/null 2>&1 || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

new_prefix() {  # a fresh private prefix, booted and idle
  local p=$1
  prefixes+=("$p")
  # A server still running for a prefix of this name (a run that was stopped)
  # would serve the new one too once the folder is made again: end it first.
  WINEPREFIX=$p "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$p"
  WINEPREFIX=$p "$wine" wineboot --init >"$p.boot.log" 2>&1 || { cat "$p.boot.log" >&2; fail "cannot set up $p"; }
  WINEPREFIX=$p "$wineserver" -w
  # One server until the end: left to itself, it quits when its last client
  # ends, and a program starting in that moment fails with "wine client
  # error: recvmsg: Connection reset by peer". Wine's own services start now,
  # not under a test whose output they would hold open.
  WINEPREFIX=$p "$wineserver" -p
  WINEPREFIX=$p "$wine" wineboot </dev/null >/dev/null 2>&1
}

# ---- the test programs under Wine -----------------------------------------
export WINEPREFIX="$out/wineprefix"
new_prefix "$WINEPREFIX"
# DLLs not beside the test programs: Qt's and MinGW's runtime.
libgcc=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
WINEPATH="$("$wine" winepath -w "$qt/bin" 2>/dev/null | tr -d '\r');$("$wine" winepath -w "$libgcc" 2>/dev/null | tr -d '\r');$("$wine" winepath -w /usr/x86_64-w64-mingw32/lib 2>/dev/null | tr -d '\r')"
export WINEPATH
# Qt's plugins; the WebP plugin beside the programs that read pictures (the
# test programs and velmedit-cli.exe, which the console tests run), where Qt
# looks first. Tried: under Wine a second folder in QT_PLUGIN_PATH, or the
# WebP plugin's folder alone there, is not searched for image formats.
QT_PLUGIN_PATH="$("$wine" winepath -w "$qt/plugins" 2>/dev/null | tr -d '\r')"
export QT_PLUGIN_PATH
for dir in "$build" "$build/tests"; do
  mkdir -p "$dir/imageformats"
  cp "$webp/plugins/imageformats/qwebp.dll" "$dir/imageformats/"
done
# The offscreen platform on Windows reads fonts from this folder only.
fonts="$out/fonts"
mkdir -p "$fonts"
for f in /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf; do
  [ -f "$f" ] && ln -sf "$f" "$fonts/"
done
export QT_QPA_FONTDIR="$("$wine" winepath -w "$fonts" 2>/dev/null | tr -d '\r')"

tests_dir="$build/tests"
# Qt's Chinese texts beside the test programs, as in the player's folder.
mkdir -p "$tests_dir/translations"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm /usr/share/qt6/translations/qtbase_zh_TW.qm "$tests_dir/translations/"
if [ -n "${VELMEDIT_WIN_TESTS:-}" ]; then
  names=$VELMEDIT_WIN_TESTS
else
  names=$(cd tests && ls *_test.cpp | sed 's/\.cpp$//')
fi
results="$out/test-results"
rm -rf "$results" && mkdir -p "$results"
run_test() {  # NAME: runs tests/NAME.exe, its Qt Test report in test-results/NAME.txt
  local name=$1 report="$results/$1.txt" begin end rc=0
  begin=$(date +%s)
  QT_QPA_PLATFORM=offscreen timeout 600 "$wine" "$tests_dir/$name.exe" \
    -o "$("$wine" winepath -w "$report" 2>/dev/null | tr -d '\r'),txt" >"$results/$name.out" 2>&1 || rc=$?
  end=$(date +%s)
  echo "$rc $((end - begin)) $name" >"$results/$name.status"
}
export -f run_test
export wine tests_dir results
tests_began=$(date +%s)
printf '%s\n' $names | xargs -P "$jobs" -I{} bash -c 'run_test {}'
tests_ended=$(date +%s)
# Now and then a program under Wine stops making progress while others run
# beside it (Qt Test's watchdog ends it after 300 s, or the timeout after
# 600 s), and runs through when started again. Such a program is run once
# more, alone; the first report is kept and the stall is printed. A failure of
# a check is never run again.
stalled() { grep -q "Test function timed out" "$results/$1.txt" 2>/dev/null || [ "$2" = 124 ]; }
failed=0
reruns=0
for n in $names; do
  read -r rc secs _ <"$results/$n.status"
  if [ "$rc" != 0 ] && stalled "$n" "$rc"; then
    echo "  stalled $n ($secs s, exit $rc): $(grep -m1 -E "^QFATAL" "$results/$n.txt" 2>/dev/null || echo "no report")"
    for f in txt out status; do mv "$results/$n.$f" "$results/$n.stalled.$f" 2>/dev/null || true; done
    run_test "$n"
    read -r rc secs _ <"$results/$n.status"
    reruns=$((reruns + 1))
  fi
  if [ "$rc" = 0 ]; then
    echo "  passed  $n ($secs s)"
  else
    echo "  FAILED  $n ($secs s, exit $rc)"
    grep -E "^(FAIL|QFATAL|QWARN|   Loc|   Actual|   Expected)" "$results/$n.txt" 2>/dev/null | head -n 40 || true
    tail -n 5 "$results/$n.out" || true
    failed=$((failed + 1))
  fi
  grep -E "^SKIP" -A1 "$results/$n.txt" 2>/dev/null | sed 's/^/          /' || true
done
# The core's tests and the fuzz corpora (no Qt) through CTest, Wine as the emulator.
(cd "$build" && ctest -R '^(core_|layers|.*_fuzz$)' -j "$jobs" --output-on-failure >"$results/ctest-core.txt" 2>&1) ||
  { tail -n 40 "$results/ctest-core.txt"; failed=$((failed + 1)); }
log "test programs under Wine: $((tests_ended - tests_began)) s, $failed failed, $reruns run again after a stall"
[ "$failed" = 0 ] || fail "$failed test run(s) failed (reports in $results)"

# ---- the player's folder --------------------------------------------------
folder_name="velmedit-$version-win64"
folder="$out/$folder_name"
rm -rf "$folder" && mkdir -p "$folder/plugins/platforms" "$folder/plugins/styles" "$folder/plugins/imageformats" "$folder/translations"
cp "$build/velmedit.exe" "$build/velmedit-cli.exe" "$folder/"
cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$folder/"
cp "$libgcc/libstdc++-6.dll" "$libgcc/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$folder/"
cp "$qt/plugins/platforms/qwindows.dll" "$folder/plugins/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/plugins/styles/"
# Pictures imported as portraits: PNG and BMP are in Qt6Gui, JPEG and GIF
# plugins of qtbase, WebP (pictures saved from web pages) qtimageformats' plugin.
cp "$qt/plugins/imageformats/qjpeg.dll" "$qt/plugins/imageformats/qgif.dll" "$webp/plugins/imageformats/qwebp.dll" \
  "$folder/plugins/imageformats/"
cp /usr/share/qt6/translations/qtbase_zh_CN.qm /usr/share/qt6/translations/qtbase_zh_TW.qm "$folder/translations/"
cp src/resources/guide.html "$folder/"
# Notepad reads UTF-8 with a byte-order mark; lines end as Windows ends them.
{ printf '\xef\xbb\xbf'; sed 's/$/\r/' packaging/windows/使用说明.txt; } >"$folder/使用说明.txt"
# The licences of what the folder ships: ours, Qt's (with which Qt, built from
# what, and where its source and our patch are) and the MinGW-w64 runtime's.
# Debian's copyright files are the notices of the very packages used.
lic="$folder/licenses"
mkdir -p "$lic"
qt_version=$(sed -n 's/^#define QT_VERSION_STR "\(.*\)"/\1/p' "$qt/include/QtCore/qconfig.h")
[ -n "$qt_version" ] || fail "no Qt version in $qt/include/QtCore/qconfig.h"
qt_debian=$(sed -n 's/^debian_version=//p' scripts/windows-qt.sh)
imageformats_debian=$(sed -n 's/^debian_version=//p' scripts/windows-webp.sh)
libwebp_debian=$(sed -n 's/^libwebp_debian_version=//p' scripts/windows-webp.sh)
libwebp_patches=$(sed -n 's/^libwebp_patches="\(.*\)"$/\1/p' scripts/windows-webp.sh)
[ -n "$imageformats_debian" ] && [ -n "$libwebp_debian" ] && [ -n "$libwebp_patches" ] ||
  fail "no versions or patches in scripts/windows-webp.sh"
gcc_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
mingw_version=$(dpkg-query -W -f='${Version}' mingw-w64-common)
windows_text() {  # SOURCE DEST: CRLF line ends, the build's facts filled in
  sed -e "s/@VERSION@/$version/g" -e "s/@QT_VERSION@/$qt_version/g" -e "s/@QT_MINOR@/${qt_version%.*}/g" \
      -e "s/@QT_DEBIAN_VERSION@/$qt_debian/g" -e "s/@QT_DEBIAN_VERSION_URL@/${qt_debian//+/%2B}/g" \
      -e "s/@IMAGEFORMATS_DEBIAN_VERSION@/$imageformats_debian/g" \
      -e "s/@IMAGEFORMATS_DEBIAN_VERSION_URL@/${imageformats_debian//+/%2B}/g" \
      -e "s/@LIBWEBP_VERSION@/${libwebp_debian%%-*}/g" -e "s/@LIBWEBP_DEBIAN_VERSION@/$libwebp_debian/g" \
      -e "s/@LIBWEBP_DEBIAN_VERSION_URL@/${libwebp_debian//+/%2B}/g" -e "s/@LIBWEBP_PATCHES@/${libwebp_patches// / and }/g" \
      -e "s/@GCC_VERSION@/$gcc_version/g" -e "s/@MINGW_VERSION@/$mingw_version/g" -e 's/\r\?$/\r/' "$1" >"$2"
}
windows_text LICENSE "$lic/velmedit-GPL-3.0.txt"
for f in README Qt MinGW-w64; do windows_text "packaging/windows/licenses/$f.txt" "$lic/$f.txt"; done
windows_text /usr/share/common-licenses/LGPL-3 "$lic/Qt-LGPL-3.0.txt"
windows_text /usr/share/doc/libqt6core6/copyright "$lic/Qt-Debian-copyright.txt"
for f in "$webp"/licenses/*; do windows_text "$f" "$lic/${f##*/}"; done
windows_text /usr/share/doc/gcc-mingw-w64-base/copyright "$lic/MinGW-w64-gcc-copyright.txt"
windows_text /usr/share/doc/mingw-w64-common/copyright "$lic/MinGW-w64-runtime-copyright.txt"
cp scripts/qt-windows/windows-plugin-directwrite3-needs-direct2d.patch "$lic/qt-windows-plugin-directwrite3-needs-direct2d.patch"
x86_64-w64-mingw32-strip "$folder"/*.exe "$folder"/*.dll "$folder"/plugins/*/*.dll
(cd "$out" && rm -f "$folder_name.zip" && zip -qr9 "$folder_name.zip" "$folder_name")
log "$out/$folder_name.zip ($(du -k "$out/$folder_name.zip" | cut -f1) KB)"
# velmedit's own source, to publish beside the zip (GPL-3.0): the checkout's last commit.
git archive --format=tar.gz --prefix="velmedit-$version/" -o "$out/velmedit-$version-src.tar.gz" HEAD 2>/dev/null ||
  log "no source archive (not a git checkout)"

# ---- the zip in a fresh prefix, as a player unzips it ---------------------
player="$out/player"
rm -rf "$player" && mkdir -p "$player"
build_winepath=$WINEPATH
unset WINEPATH QT_PLUGIN_PATH QT_QPA_FONTDIR QT_QPA_PLATFORM
export WINEPREFIX="$player/prefix"
new_prefix "$WINEPREFIX"
(cd "$player" && unzip -q "$out/$folder_name.zip")
app="$player/$folder_name"

# What a player and a redistributor look for in the unzipped folder: both
# programs carry the icon and the version information (read back through
# Windows' own calls), both print the version, every licence text is there.
for exe in velmedit velmedit-cli; do
  WINEPATH=$build_winepath "$wine" "$build/resource_info.exe" "$("$wine" winepath -w "$app/$exe.exe" 2>/dev/null | tr -d '\r')" \
    >"$player/$exe.resources.txt" 2>&1 || { cat "$player/$exe.resources.txt" >&2; fail "$exe.exe lacks its icon or version resource"; }
  for want in "IconSizes=16 24 32 48 64 256" "ProductName=天衡录存档修改器" "ProductVersion=$version" \
              "FileVersion=$version" "FileVersionNumber=$version.0" "OriginalFilename=$exe.exe"; do
    grep -qxF "$want" "$player/$exe.resources.txt" ||
      { cat "$player/$exe.resources.txt" >&2; fail "$exe.exe: no \"$want\" in its resources"; }
  done
  for key in FileDescription LegalCopyright; do
    grep -q "^$key=." "$player/$exe.resources.txt" || fail "$exe.exe: no $key in its version information"
  done
  printed=$("$wine" "$app/$exe.exe" --version 2>/dev/null | tr -d '\r')
  [ "$printed" = "$exe $version" ] || fail "$exe.exe --version printed \"$printed\", expected \"$exe $version\""
done
for want in "velmedit-GPL-3.0.txt:GNU GENERAL PUBLIC LICENSE" "Qt-LGPL-3.0.txt:GNU LESSER GENERAL PUBLIC LICENSE" \
            "Qt.txt:Qt $qt_version" "Qt.txt:snapshot.debian.org/package/qt6-base/" "Qt-Debian-copyright.txt:Files:" \
            "qt-windows-plugin-directwrite3-needs-direct2d.patch:---" "MinGW-w64.txt:libwinpthread-1.dll" \
            "MinGW-w64-gcc-copyright.txt:GCC RUNTIME LIBRARY EXCEPTION" "MinGW-w64-runtime-copyright.txt:winpthreads" \
            "README.txt:velmedit-GPL-3.0.txt" "README.txt:libwebp-PATENTS.txt" \
            "Qt.txt:snapshot.debian.org/package/qt6-imageformats/" "Qt.txt:CVE-2023-4863.patch" \
            "libwebp-COPYING.txt:Copyright (c) 2010, Google Inc." "libwebp-PATENTS.txt:Additional IP Rights Grant" \
            "Qt-imageformats-Debian-copyright.txt:Files: src/3rdparty/libwebp/*"; do
  f=${want%%:*}
  [ -s "$app/licenses/$f" ] || fail "licenses\\$f missing from the zip"
  grep -qF -e "${want#*:}" "$app/licenses/$f" || fail "licenses\\$f does not say \"${want#*:}\""
done
for f in README Qt MinGW-w64; do
  if grep -q "@[A-Z_]\+@" "$app/licenses/$f.txt"; then fail "licenses\\$f.txt kept a placeholder"; fi
done
log "both programs carry the icon and version $version; licenses\\ holds $(ls "$app/licenses" | wc -l) files"
demo="$player/存档"
mkdir -p "$demo"
# (The fixture tool takes narrow arguments: made here, then moved into the Chinese-named folder.)
(cd "$player" && WINEPATH=$build_winepath "$wine" "$build/make_demo_save.exe" Save001.tnh >/dev/null 2>&1) ||
  fail "make_demo_save.exe failed"
mv "$player/Save001.tnh" "$demo/"
cp "$demo/Save001.tnh" "$demo/Save002.tnh"
# One change between the two saves: person 17's leadership (byte 37 of its record).
printf '\x78' | dd of="$demo/Save002.tnh" bs=1 seek=$((59677 + 87 * 17 + 37)) conv=notrunc status=none

(cd "$demo" && "$wine" "$app/velmedit-cli.exe" diff Save001.tnh Save002.tnh >"$player/diff.txt" 2>"$player/diff.err") && rc=0 || rc=$?
[ "$rc" = 1 ] || { cat "$player/diff.err" >&2; fail "velmedit-cli.exe diff: exit $rc, expected 1"; }
grep -q "$(printf '统率\t')" "$player/diff.txt" || { cat "$player/diff.txt" >&2; fail "velmedit-cli.exe diff: no 统率 line"; }
log "velmedit-cli.exe diff from the folder: $(head -n1 "$player/diff.txt")"

# A portrait from a picture saved from a web page, through the folder's own
# WebP plugin: one picture as lossless WebP and as PNG (drawn here, both
# written by ImageMagick, the WebP through the host's libwebp), each imported
# into its own copy of the synthetic portrait archive. The two archives must
# come out byte for byte the same, and other than before.
pics="$player/portraits"
mkdir -p "$pics/png" "$pics/webp"
(cd "$pics" && WINEPATH=$build_winepath "$wine" "$build/make_portrait_archive.exe" Portraits.tnh >/dev/null 2>&1) ||
  fail "make_portrait_archive.exe failed"
# Every pixel of its own colour on one axis: many colours, halved on the way to 64 x 80.
convert -size 128x160 xc: -channel R -fx 'i/w' -channel G -fx 'j/h' -channel B -fx '((i*7+j*13)%32)/31' +channel \
  -depth 8 "PNG24:$pics/face.png" || fail "ImageMagick cannot draw the test picture"
convert "$pics/face.png" -define webp:lossless=true "$pics/face.webp" || fail "ImageMagick cannot write WebP"
[ "$(head -c 4 "$pics/face.webp")$(dd if="$pics/face.webp" bs=1 skip=8 count=8 status=none)" = "RIFFWEBPVP8L" ] ||
  fail "face.webp is not a lossless WebP picture"
same=$(compare -metric AE "$pics/face.png" "$pics/face.webp" null: 2>&1 || true)
[ "$same" = 0 ] || fail "face.webp differs from face.png in $same pixels"
for kind in png webp; do
  cp "$pics/Portraits.tnh" "$pics/$kind/"
  (cd "$pics/$kind" && "$wine" "$app/velmedit-cli.exe" portrait import Portraits.tnh 131 "../face.$kind" \
    >"$pics/$kind.out" 2>"$pics/$kind.err") ||
    { cat "$pics/$kind.err" >&2; fail "velmedit-cli.exe portrait import of face.$kind failed"; }
  grep -q "^portrait 131 .*; written" "$pics/$kind.out" ||
    { cat "$pics/$kind.out" "$pics/$kind.err" >&2; fail "velmedit-cli.exe portrait import of face.$kind: no \"written\""; }
  cmp -s "$pics/Portraits.tnh" "$pics/$kind/Portraits.tnh.orig" || fail "the untouched copy beside $kind/Portraits.tnh differs"
done
if cmp -s "$pics/Portraits.tnh" "$pics/webp/Portraits.tnh"; then fail "importing face.webp left the archive as it was"; fi
cmp "$pics/png/Portraits.tnh" "$pics/webp/Portraits.tnh" >&2 ||
  fail "face.webp and face.png, the same picture, made different archives"
log "velmedit-cli.exe portrait import of a WebP picture from the folder, as of the same PNG: $(tr -d '\r' <"$pics/webp.out")"

# The editor from the folder, the save given as its argument. No game is
# installed in this prefix: the first start asks for the game's folder.
# open_editor SHOT LOG [LOCALE]: runs it (under LOCALE when given), closes the
# folder question and the about box that come first, waits for the window
# naming the save, takes the screenshot and stops it; the title is left in
# $caption.
open_editor() {
  local shot=$1 editor_log=$2 locale=${3:-}
  (cd "$app" && if [ -n "$locale" ]; then export LC_ALL=$locale LANG=$locale; fi &&
    exec "$wine" velmedit.exe "$("$wine" winepath -w "$demo/Save001.tnh" 2>/dev/null | tr -d '\r')" >"$editor_log" 2>&1) &
  local editor=$!
  caption=
  for _ in $(seq 120); do
    sleep 1
    for w in $(xdotool search --name "安装目录|关于|安裝目錄|關於" 2>/dev/null); do xdotool key --window "$w" Escape 2>/dev/null || true; done
    caption=$(xdotool search --name "Save001.tnh" getwindowname 2>/dev/null | head -n1 || true)
    [ -n "$caption" ] && break
  done
  sleep 3
  import -window root "$shot" 2>/dev/null || true
  WINEPREFIX="$player/prefix" "$wineserver" -k >/dev/null 2>&1 || true
  wait "$editor" 2>/dev/null || true  # stopped with its prefix
}
shot="$out/velmedit-wine.png"
open_editor "$shot" "$player/velmedit.log"
[ -n "$caption" ] || fail "velmedit.exe showed no window naming Save001.tnh (see $player/velmedit.log)"
log "velmedit.exe from the zip opened the save: \"$caption\"; screenshot $shot"

# The same under a Traditional Chinese locale: Wine takes the system's
# locale from the host's, so zh_TW.UTF-8 is made when missing (Debian's
# locales package holds its definition). The console program prints in
# Traditional and the window reads 天衡錄 存檔修改器.
if ! locale -a 2>/dev/null | grep -qix 'zh_TW.utf8'; then
  localedef -i zh_TW -f UTF-8 zh_TW.UTF-8 || fail "cannot make the zh_TW.UTF-8 locale (Debian: locales, as root)"
fi
(cd "$demo" && LC_ALL=zh_TW.UTF-8 LANG=zh_TW.UTF-8 "$wine" "$app/velmedit-cli.exe" diff Save001.tnh Save002.tnh \
  >"$player/diff-tw.txt" 2>"$player/diff-tw.err") && rc=0 || rc=$?
[ "$rc" = 1 ] || { cat "$player/diff-tw.err" >&2; fail "velmedit-cli.exe diff under zh_TW: exit $rc, expected 1"; }
grep -q "$(printf '^武將 17.袁紹\t統率\t')" "$player/diff-tw.txt" ||
  { cat "$player/diff-tw.txt" >&2; fail "velmedit-cli.exe diff under zh_TW: no 武將 17.袁紹 統率 line"; }
log "velmedit-cli.exe diff under zh_TW: $(head -n1 "$player/diff-tw.txt")"
shot_tw="$out/velmedit-wine-zh_TW.png"
open_editor "$shot_tw" "$player/velmedit-tw.log" zh_TW.UTF-8
case "$caption" in
  天衡錄\ 存檔修改器*) ;;
  *) fail "velmedit.exe under zh_TW showed \"$caption\", not 天衡錄 存檔修改器 (see $player/velmedit-tw.log)" ;;
esac
log "velmedit.exe from the zip under zh_TW: \"$caption\"; screenshot $shot_tw"

ended=$(date +%s)
log "passed (Qt $((qt_ready - started)) s, WebP plugin $((webp_ready - qt_ready)) s, build $((built - webp_ready)) s, tests $((tests_ended - tests_began)) s, total $((ended - started)) s)"
