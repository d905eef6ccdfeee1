#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for 64-bit Windows from Debian's own qtbase source, Debian's
# patches applied, with Debian's MinGW-w64 for the Universal C Runtime and the
# host's Qt tools of the same version: shared (DLLs), with only what Terkolo
# and its tests use. The result goes into a cache outside the checkout, one
# folder per Qt version, set of options and toolchain, and is reused while it
# is complete; it only takes its final name once fully installed.
# Prints the folder (a CMAKE_PREFIX_PATH) on standard output; all else goes
# to standard error.
# TERKOLO_QT_WINDOWS_CACHE picks the cache (default TERKOLO_CACHE, or
# ~/.cache/terkolo); TERKOLO_QT_WINDOWS_BUILD the folder Qt is built in
# (default inside it), one that does not exist yet, which the script makes.
# Runs sharing a cache wait for each other.
set -euo pipefail
source "$(dirname "$0")/caller.sh"
as_sudo_caller "$0" "$@"
exec 3>&1 1>&2
root=$(cd "$(dirname "$0")/.." && pwd)
toolchain=$root/cmake/mingw-w64-ucrt64.cmake
compiler=x86_64-w64-mingw32ucrt-g++

fail() {
  echo "windows-qt: $*" >&2
  exit 1
}

version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
  fail "the host's qt6-base-dev is not installed"
upstream=${version%%+*}
upstream=${upstream%%-*}

# Core, Gui, Widgets and Test; of the plugins only the windows and offscreen
# platforms (and the minimal one, which Qt always builds). The program draws
# with Fusion, which is part of Widgets, so no style plugin; it reads no image
# format that needs a plugin. Direct2D stays, as DirectWrite, Qt's font
# engine on Windows, is built only with it; its 1.1 level is what the
# direct2d platform plugin needs, so that goes. Debian's source has no
# wintab, hence no tablet events. -DINPUT_opengl=no is what keeps Qt's
# dynamic OpenGL out as well. The unity build (Qt's own default batch size,
# with Qt's own exclusions for MinGW) takes about a third off a cold build.
options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_direct2d1_1=OFF
  -DFEATURE_style_windowsvista=OFF -DFEATURE_style_windows11=OFF
  -DFEATURE_gif=OFF -DFEATURE_ico=OFF -DFEATURE_jpeg=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_pkg_config=OFF
  -DQT_UNITY_BUILD=ON
)
key=$({
  echo "$version"
  printf '%s\n' "${options[@]}"
  grep -v '^[[:space:]]*#' "$toolchain" # its settings, not its comments
  "$compiler" -dumpfullversion 2>/dev/null || true
  dpkg-query -W g++-mingw-w64-ucrt64 mingw-w64-ucrt64-dev 2>/dev/null || true
} | sha256sum | cut -c1-12)

cache=${TERKOLO_QT_WINDOWS_CACHE:-${TERKOLO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/terkolo}}
prefix=$cache/qt-$upstream-ucrt64-$key
if [[ -f $prefix/.terkolo-complete ]]; then
  echo "Qt $version for Windows: cached in $prefix"
  echo "$prefix" >&3
  exit 0
fi

mkdir -p "$cache"
# One build at a time per cache: two runs would share the source, build and
# staging folders.
exec 8>"$cache/qt-windows.lock"
if ! flock -n 8; then
  echo "Qt for Windows: another run is building it in $cache; waiting for it"
  flock 8
fi
if [[ -f $prefix/.terkolo-complete ]]; then
  echo "Qt $version for Windows: built by the other run into $prefix"
  echo "$prefix" >&3
  exit 0
fi

# made_here DIR: DIR holds the marker this script writes into folders it
# makes; only those are ever removed.
made_here() { [[ -f $1/.terkolo-made || -f $1/.terkolo-configured ]]; }
make_here() { mkdir -p "$1" && touch "$1/.terkolo-made"; }
remove_ours() {
  [[ -e $1 ]] || return 0
  made_here "$1" || fail "$1 is in the way and was not made by this script; move it away"
  rm -rf "$1"
}

src=$cache/src-$version
if [[ ! -f $src/.terkolo-unpacked ]]; then
  [[ -e $src || -e $src.download ]] && echo "An earlier unpacking of Qt's source was interrupted: unpacking it again"
  echo "Getting Debian's source of qt6-base $version"
  if ! apt-get source --print-uris -qq "qt6-base=$version" 2>/dev/null | grep -q orig; then
    bash "$root/scripts/deb-src.sh"
  fi
  remove_ours "$src"
  remove_ours "$src.download"
  make_here "$src.download"
  (cd "$src.download" && apt-get source -qq --download-only "qt6-base=$version") ||
    fail "apt-get source qt6-base=$version failed"
  dsc=$(ls "$src.download"/qt6-base_*.dsc)
  # Debian's patches are part of its source: they carry its security fixes.
  # --no-copy: no copy of the orig tarball is left beside the source.
  dpkg-source --no-check --no-copy -x "$dsc" "$src" >/dev/null || fail "unpacking $dsc failed"
  touch "$src/.terkolo-made"
  remove_ours "$src.download"
  touch "$src/.terkolo-unpacked"
fi

# One build tree per source version, kept until Qt is installed, so an
# interrupted build goes on where it stopped; it is configured again (and
# rebuilt as far as needed) whenever the options differ from its last ones.
# A folder named by TERKOLO_QT_WINDOWS_BUILD is one this script makes or
# made: anyone else's is refused, even empty. Empty and unmarked, it may be
# one a run was stopped in the middle of making, which the note written
# before making it tells. The cache's own may be empty (a mount point, say).
build=$(realpath -m "${TERKOLO_QT_WINDOWS_BUILD:-$cache/build-$version}")
staging=$cache/staging-$key
making=$cache/qt-build-being-made
if [[ -e $build ]] && ! made_here "$build"; then
  [[ -z $(ls -A "$build") ]] || fail "$build is not empty and was not made by this script; name another TERKOLO_QT_WINDOWS_BUILD"
  if [[ -n ${TERKOLO_QT_WINDOWS_BUILD:-} ]]; then
    [[ $(cat "$making" 2>/dev/null) == "$build" ]] ||
      fail "$build (TERKOLO_QT_WINDOWS_BUILD) was not made by this script, and only a folder it makes is used; name one that does not exist yet"
    echo "Qt for Windows: a run was stopped while making $build; making it again"
  fi
fi
echo "$build" >"$making"
make_here "$build"
rm -f "$making"
if [[ ! -f $build/build.ninja || $(cat "$build/.terkolo-configured" 2>/dev/null) != "$key" ]]; then
  echo "Configuring Qt $upstream for Windows in $build"
  # Qt keeps features in CMake's cache; without it they follow the options.
  rm -f "$build/.terkolo-configured" "$build/CMakeCache.txt"
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  cmake -G Ninja -S "$src" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$multiarch/cmake" \
    >"$cache/configure-$key.log" 2>&1 ||
    fail "configuring Qt failed; see $cache/configure-$key.log"
  echo "$key" >"$build/.terkolo-configured"
elif [[ ! -f $build/.terkolo-built ]]; then
  echo "Qt for Windows: going on with the build left in $build"
fi

echo "Building Qt $upstream for Windows ($(nproc) jobs; about 30 minutes on 2 cores when cold)"
began=$SECONDS
ninja -C "$build" -j "$(nproc)" >"$cache/build-$key.log" 2>&1 ||
  fail "building Qt failed; see the end of $cache/build-$key.log"
touch "$build/.terkolo-built"
echo "Qt for Windows: built in $(((SECONDS - began) / 60)) min $(((SECONDS - began) % 60)) s"

# Installed beside the final folder, then renamed: a folder with the final
# name is always complete.
remove_ours "$staging"
make_here "$staging"
DESTDIR=$staging cmake --install "$build" >/dev/null || fail "installing Qt failed"
touch "$staging$prefix/.terkolo-complete" "$staging$prefix/.terkolo-made"
remove_ours "$prefix"
mv "$staging$prefix" "$prefix"
remove_ours "$staging"
# A build folder that is a mount point stays, emptied but for its marker.
if mountpoint -q "$build"; then
  find "$build" -mindepth 1 -maxdepth 1 ! -name .terkolo-made -exec rm -rf --one-file-system {} +
  echo "Qt for Windows: $build is a mount point, so it is emptied, not removed"
else
  remove_ours "$build"
fi
echo "Qt $version for Windows: built into $prefix"
echo "$prefix" >&3
