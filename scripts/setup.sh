#!/usr/bin/env bash
# Installs what building and testing need on Debian, when it is missing.
#   setup.sh            the editor and its tests
#   setup.sh --bench    ... and Google Benchmark, libimagequant and ImageMagick
#                       (the portrait colour benchmark compares with them)
#   setup.sh --windows  only what cross-building the Qt-free core for Windows
#                       and running its tests under Wine need
#   setup.sh --windows-gui  what cross-building the whole editor against Qt for
#                       Windows, running it under Wine on a virtual display and
#                       zipping the player's folder need
set -eu
# librsvg2-bin (rsvg-convert) renders the icon at build time; icoutils
# (icotool) packs it into the Windows programs' .ico. opencc (with perl)
# makes the Simplified/Traditional tables at build time; qt6-l10n-tools'
# lrelease builds the catalogue in, and its lupdate checks it is whole.
core="cmake g++ make doctest-dev nlohmann-json3-dev librsvg2-bin opencc perl"
case "${1:-}" in
  --bench) pkgs="$core qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n qt6-image-formats-plugins libgl-dev fonts-noto-cjk libbenchmark-dev
    libimagequant-dev imagemagick" ;;
  --windows) pkgs="cmake make doctest-dev nlohmann-json3-dev g++-mingw-w64-x86-64-posix wine64 librsvg2-bin icoutils opencc perl" ;;
  --windows-gui) pkgs="cmake ninja-build doctest-dev nlohmann-json3-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
    binutils-mingw-w64-x86-64 wine64 qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev
    fonts-noto-cjk fonts-dejavu-core xvfb xdotool x11-utils imagemagick zip unzip dpkg-dev xz-utils patch
    librsvg2-bin icoutils mingw-w64-common gcc-mingw-w64-base opencc perl qt6-l10n-tools locales" ;;
  *) pkgs="$core qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-translations-l10n qt6-image-formats-plugins libgl-dev fonts-noto-cjk" ;;
esac
if ! command -v dpkg >/dev/null 2>&1; then
  echo "Not a Debian system: make sure CMake, a C++20 compiler, doctest and Qt 6 are installed." >&2
  exit 0
fi
missing=""
for p in $pkgs; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if ! command -v apt-get >/dev/null 2>&1; then
  echo "Please install:$missing" >&2; exit 1
fi
if [ "$(id -u)" = 0 ]; then sudo=""
elif command -v sudo >/dev/null 2>&1; then sudo="sudo"
else echo "Missing packages (install them as root):$missing" >&2; exit 1
fi
echo "Installing:$missing"
$sudo apt-get update -q >/dev/null
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing >/dev/null
