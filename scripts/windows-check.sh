#!/usr/bin/env bash
# Cross-builds the Qt-free core, its tests and the console program as Windows
# programs (MinGW-w64) and runs the tests under Wine, without a display.
# Exits non-zero on any failure. Installs MinGW and Wine when missing (Debian).
#   scripts/windows-check.sh [BUILD_DIR]     (default build/windows)
set -eu
cd "$(dirname "$0")/.."
started=$(date +%s)
scripts/setup.sh --windows

build=${1:-build/windows}
version=$(sed -n 's/^project(velmedit VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
jobs=$(nproc)

wine=$(command -v wine64 || true)
[ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ] && wine=/usr/lib/wine/wine64
[ -z "$wine" ] && wine=$(command -v wine || true)
if [ -z "$wine" ]; then echo "windows-check: Wine not found" >&2; exit 1; fi
wineserver=$(command -v wineserver || true)
[ -z "$wineserver" ] && wineserver=$(dirname "$wine")/wineserver

cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVELMEDIT_UI=OFF -DVELMEDIT_TESTS=ON -DVELMEDIT_WINE="$wine" >/dev/null
cmake --build "$build" -j "$jobs"
built=$(date +%s)

# A prefix of our own: nothing of the user's Wine is read or changed, and no
# window is ever opened.
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="  # no Mono or Gecko installer on first use
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C.UTF-8  # Wine hands file names on the command line over as UTF-8
stop_wine() { "$wineserver" -k >/dev/null 2>&1 || true; }
trap stop_wine EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  rm -rf "$WINEPREFIX"
  if ! "$wine" wineboot --init >"$build/wineboot.log" 2>&1; then
    cat "$build/wineboot.log" >&2
    echo "windows-check: cannot set up the Wine prefix" >&2
    exit 1
  fi
  "$wineserver" -w
fi
# One server for the whole run. Left to itself, the server quits when its last
# client ends, and a test starting in that moment fails with "wine client
# error: recvmsg: Connection reset by peer" (CTest starts and ends many).
# Wine's own services start here, not under a test: they would hold the test's
# output pipe open and CTest would wait for it until the timeout.
"$wineserver" -p
"$wine" wineboot </dev/null >/dev/null 2>&1

(cd "$build" && ctest --output-on-failure -j "$jobs")

# The console program, once the project has it: a few runs as a player would
# make them, on the demo save in a folder with a Chinese name.
cli="$build/velmedit-cli.exe"
if [ -f "$cli" ]; then
  work="$build/cli-check"
  rm -rf "$work" && mkdir -p "$work/存档"
  (
    cd "$work"
    "$wine" ../make_demo_save.exe Save001.tnh && mv Save001.tnh 存档/
    "$wine" ../velmedit-cli.exe diff "存档/Save001.tnh" "存档/Save001.tnh" >diff.txt
    [ ! -s diff.txt ] || { echo "windows-check: a save differs from itself" >&2; exit 1; }
    "$wine" ../velmedit-cli.exe dump "存档/Save001.tnh" >dump.json
    [ -s dump.json ] || { echo "windows-check: dump printed nothing" >&2; exit 1; }
    if "$wine" ../velmedit-cli.exe dump "存档/missing.tnh" >/dev/null 2>err.txt; then
      echo "windows-check: dump of a missing file succeeded" >&2; exit 1
    fi
    [ -s err.txt ] || { echo "windows-check: no message for a missing file" >&2; exit 1; }
    # Its icon and version information, read back as Windows reads them, and --version.
    "$wine" ../resource_info.exe ../velmedit-cli.exe >resources.txt ||
      { cat resources.txt >&2; echo "windows-check: velmedit-cli.exe lacks its icon or version resource" >&2; exit 1; }
    grep -qx "IconSizes=16 24 32 48 64 256" resources.txt &&
      grep -qx "ProductName=天衡录存档修改器" resources.txt &&
      grep -qx "OriginalFilename=velmedit-cli.exe" resources.txt &&
      grep -qx "ProductVersion=$version" resources.txt ||
      { cat resources.txt >&2; echo "windows-check: velmedit-cli.exe's resources are incomplete" >&2; exit 1; }
    printed=$("$wine" ../velmedit-cli.exe --version | tr -d '\r')
    [ "$printed" = "velmedit-cli $version" ] ||
      { echo "windows-check: velmedit-cli.exe --version printed \"$printed\"" >&2; exit 1; }
  )
  echo "windows-check: velmedit-cli.exe runs and carries its icon and version"
fi

ended=$(date +%s)
echo "windows-check: passed (build $((built - started)) s, tests $((ended - built)) s)"
