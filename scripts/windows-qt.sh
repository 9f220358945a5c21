#!/usr/bin/env bash
# Makes Qt 6.4.2 for Windows (qtbase, MinGW-w64, shared) available in a cache
# outside the checkout and prints its folder. Unpacks the prebuilt archive of
# the shared tools folder when there is one; otherwise builds the same Qt
# from Debian's own source package (about half an hour on two cores).
#   scripts/windows-qt.sh CACHE_DIR
set -eu
cd "$(dirname "$0")/.."
root=$PWD
cache=$1
version=6.4.2
debian_version=6.4.2+dfsg-10
name=qt-$version-win64-mingw
prefix="$cache/$name"
# The shared tools folder lies beside the team's checkout; a clone made
# elsewhere (CI clones into a fresh folder) finds it beside the checkout it
# was cloned from. VELMEDIT_QT_ARCHIVE names the archive outright.
archive=${VELMEDIT_QT_ARCHIVE:-}
if [ -z "$archive" ]; then
  origin=$(git -C "$root" remote get-url origin 2>/dev/null || true)
  for dir in ../shared/windows ${origin:+"$origin/../shared/windows"}; do
    if [ -f "$dir/$name.tar.xz" ]; then archive=$dir/$name.tar.xz; break; fi
  done
fi
mkdir -p "$cache"

if [ -f "$prefix/.ready" ]; then echo "$prefix"; exit 0; fi

# Every DLL must be a Windows image the linker's tools can read: a damaged
# one (a text conversion on the way, a cut download) crashes Wine's loader
# before the program's first line runs.
damaged_dlls() {
  local f
  for f in "$1"/bin/*.dll "$1"/plugins/*/*.dll; do
    x86_64-w64-mingw32-objdump -p "$f" >/dev/null 2>&1 || echo "${f#"$1"/}"
  done
}

if [ -n "$archive" ] && [ -f "$archive" ]; then
  rm -rf "$prefix" "$prefix.partial" && mkdir -p "$prefix.partial"
  tar -C "$prefix.partial" -xJf "$archive"
  damaged=$(damaged_dlls "$prefix.partial/$name")
  if [ -z "$damaged" ]; then
    mv "$prefix.partial/$name" "$prefix" && rmdir "$prefix.partial"
    touch "$prefix/.ready"
    echo "$prefix"; exit 0
  fi
  rm -rf "$prefix.partial"
  echo "windows-qt: $archive has damaged DLLs:" $damaged >&2
fi

# From source: Debian's package of the Qt the host uses, with Debian's
# security patches and the one patch that lets the windows plugin link
# without Direct2D. Logs go to the cache, the folder's name to stdout.
log="$cache/qt-build.log"
echo "windows-qt: no prebuilt Qt; building $name from Debian's source (log: $log)" >&2
work="$cache/qt-src"
rm -rf "$work" "$prefix" && mkdir -p "$work"
# The steps run in a shell of their own so that any failing one stops it.
get_source() {
  set -eu
  "$root/scripts/debian-source.sh" "$work" "qt6-base=$debian_version"
  cd "$work"
  # Debian's security fixes and architecture detection; its packaging
  # patches (system libraries, Linux ports) are not for this target.
  dpkg-source --no-check --skip-patches -x qt6-base_*.dsc src
  for p in cve-2023-32762.diff cve-2023-32763.diff cve-2023-33285.diff cve-2023-24607.patch \
           upstream_Add-HPPA-detection.patch upstream_Add-M68k-detection.patch; do
    patch -d src -p1 <"src/debian/patches/$p"
  done
  patch -d src -p1 <"$root/scripts/qt-windows/windows-plugin-directwrite3-needs-direct2d.patch"
}
export -f get_source
export work root debian_version
bash -c get_source >"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
mkdir -p "$prefix/lib/cmake/Qt6"
# The installed qt.toolchain.cmake loads the toolchain from where it was at
# configure time: keep it inside the prefix.
cp "$root/scripts/qt-windows/"mingw-w64-posix.cmake "$prefix/lib/cmake/Qt6/"
mkdir -p "$work/build"
build_qt() {
  set -eu
  cd "$work/build"
  "$work/src/configure" -prefix "$prefix" -release -shared \
    -xplatform win32-g++ -qt-host-path /usr \
    -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu \
    -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml \
    -no-feature-printsupport -no-feature-tabletevent -no-feature-direct2d -no-feature-vulkan \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/mingw-w64-posix.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  cmake --build . --parallel "$(nproc)"
  cmake --install .
}
export -f build_qt
export prefix
bash -c build_qt >>"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
damaged=$(damaged_dlls "$prefix")
[ -z "$damaged" ] || { echo "windows-qt: the Qt just built has damaged DLLs:" $damaged >&2; exit 1; }
rm -rf "$work"
touch "$prefix/.ready"
echo "$prefix"
