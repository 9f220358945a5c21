#!/usr/bin/env bash
# Makes Qt's WebP image format plugin for Windows (qwebp.dll, MinGW-w64,
# against the Qt of scripts/windows-qt.sh) available in the same cache and
# prints its folder (plugins/imageformats/qwebp.dll, licenses/). Builds that
# one plugin from Debian's qt6-imageformats source with the libwebp inside
# it, once; a result that is partial or changed since is built again.
#   scripts/windows-webp.sh CACHE_DIR
set -eu
cd "$(dirname "$0")/.."
root=$PWD
cache=$1
version=6.4.2
debian_version=6.4.2-1
# That source carries libwebp 1.2.4, the version of Debian's libwebp package,
# whose security fixes (CVE-2023-1999, CVE-2023-4863) it lacks: they are
# taken from there. qt6-imageformats itself has no Debian patches.
libwebp_debian_version=1.2.4-0.2+deb12u1
libwebp_patches="EncodeAlphaInternal-clear-result-bw-on-error.patch CVE-2023-4863.patch"
name=qwebp-$version-win64-mingw
prefix="$cache/$name"
dll=plugins/imageformats/qwebp.dll
# The first line of .ready says what was built from; the rest are the
# checksums of every file, so that a damaged one is noticed.
recipe="qt6-imageformats $debian_version, libwebp $libwebp_debian_version: $libwebp_patches"
mkdir -p "$cache"

ready() {
  [ -f "$prefix/.ready" ] && [ "$(head -n1 "$prefix/.ready")" = "$recipe" ] &&
    (cd "$prefix" && tail -n +2 .ready | sha256sum --quiet --strict -c - >/dev/null 2>&1)
}
if ready; then echo "$prefix"; exit 0; fi

qt=$(scripts/windows-qt.sh "$cache")
log="$cache/webp-build.log"
echo "windows-webp: building $name from Debian's source (log: $log)" >&2
work="$cache/webp-src"
rm -rf "$work" "$prefix" && mkdir -p "$work"
# The steps run in a shell of their own so that any failing one stops it.
get_source() {
  set -eu
  "$root/scripts/debian-source.sh" "$work" "qt6-imageformats=$debian_version" "libwebp=$libwebp_debian_version"
  cd "$work"
  dpkg-source --no-check --skip-patches -x qt6-imageformats_*.dsc src
  [ ! -e src/debian/patches ] || { echo "qt6-imageformats $debian_version has patches now: look at them"; exit 1; }
  mkdir libwebp-debian
  tar -C libwebp-debian -xJf libwebp_*.debian.tar.xz debian/patches
  for p in $libwebp_patches; do
    patch -d src/src/3rdparty/libwebp -p1 <"libwebp-debian/debian/patches/$p"
  done
}
export -f get_source
export work root debian_version libwebp_debian_version libwebp_patches
bash -c get_source >"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
# Only the WebP plugin is built; the libwebp beside it, never one of the
# system's (there is none for the target, and none is looked for).
build_webp() {
  set -eu
  cmake -S "$work/src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DINPUT_webp=qt -DINPUT_tiff=no -DFEATURE_mng=OFF -DFEATURE_jasper=OFF \
    -DCMAKE_DISABLE_FIND_PACKAGE_WrapWebP=ON
  cmake --build "$work/build" --parallel "$(nproc)" --target QWebpPlugin
}
export -f build_webp
export qt
bash -c build_webp >>"$log" 2>&1 || { tail -n 30 "$log" >&2; exit 1; }
built=$(find "$work/build" -name qwebp.dll -type f)
[ "$(printf '%s\n' "$built" | grep -c .)" = 1 ] || { echo "windows-webp: no single qwebp.dll in the build: $built" >&2; exit 1; }
# A Windows image that needs Qt and Windows' own DLLs, nothing else.
imports=$(x86_64-w64-mingw32-objdump -p "$built" 2>>"$log" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort)
printf 'imports:\n%s\n' "$imports" >>"$log"
for want in Qt6Core.dll Qt6Gui.dll; do
  printf '%s\n' "$imports" | grep -qx "$want" || { echo "windows-webp: $built does not import $want" >&2; exit 1; }
done
if printf '%s\n' "$imports" | grep -qi webp; then echo "windows-webp: $built imports a libwebp DLL" >&2; exit 1; fi
mkdir -p "$prefix/plugins/imageformats" "$prefix/licenses"
cp "$built" "$prefix/$dll"
# What the zip needs to say about it: libwebp's licence and patent grant,
# Debian's notices for the source package.
cp "$work/src/src/3rdparty/libwebp/COPYING" "$prefix/licenses/libwebp-COPYING.txt"
cp "$work/src/src/3rdparty/libwebp/PATENTS" "$prefix/licenses/libwebp-PATENTS.txt"
cp "$work/src/debian/copyright" "$prefix/licenses/Qt-imageformats-Debian-copyright.txt"
rm -rf "$work"
sums=$(cd "$prefix" && find . -type f | sort | xargs sha256sum)
printf '%s\n%s\n' "$recipe" "$sums" >"$prefix/.ready.partial"
mv "$prefix/.ready.partial" "$prefix/.ready"
echo "$prefix"
