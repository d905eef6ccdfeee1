#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole Windows build on a Debian 12 machine: Qt for Windows (cached
# outside the checkout), terkolo.exe and its tests cross-built with MinGW-w64
# into build-windows/, the tests run under Wine on a virtual X server, then
# the installer and the portable zip, and the installer tried in a fresh
# Wine prefix. Stops at the first failure, saying what failed.
# BUILD_DIR picks the build folder; TERKOLO_WERROR=ON makes warnings errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

step() { echo "== $*"; }
fail() {
  echo "windows.sh: $*" >&2
  exit 1
}

step "Debian packages"
bash scripts/deps.sh g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64 \
  wine wine64 nsis googletest dpkg-dev xvfb xauth xdotool unzip || fail "installing packages failed"

step "Qt for Windows"
qt=$(bash scripts/windows-qt.sh) || fail "Qt for Windows could not be built"
[[ -d $qt ]] || fail "Qt for Windows is missing"

build=${BUILD_DIR:-build-windows}
build_path=$(realpath -m "$build")
step "Configuring $build"
# A build made against another Qt starts afresh.
if [[ -f $build/CMakeCache.txt ]] && ! grep -qF "CMAKE_PREFIX_PATH:UNINITIALIZED=$qt" "$build/CMakeCache.txt"; then
  rm -f "$build/CMakeCache.txt"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
  -DTERKOLO_WERROR="${TERKOLO_WERROR:-OFF}" >/dev/null || fail "configuring $build failed"

step "Building terkolo.exe and the tests"
cmake --build "$build" -j "$(nproc)" || fail "building $build failed"
[[ -f $build/app/terkolo.exe ]] || fail "$build/app/terkolo.exe was not built"

# A Wine prefix of the build's own, made once, with our open stand-in fonts
# in its Fonts folder so results do not depend on Wine's own fonts.
export WINEPREFIX=$build_path/wine
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
source scripts/windows-env.sh
step "Wine prefix $WINEPREFIX"
wine_prefix "$WINEPREFIX" || fail "making the Wine prefix failed"
fonts=$build_path/fonts
copy_fonts "$fonts" "$WINEPREFIX/drive_c/windows/Fonts" || fail "copying the fonts failed"

# The tests find Qt's and the MinGW runtime's DLLs here; Qt finds its plugins
# beside Qt6Core.dll. The offscreen platform reads fonts from a folder.
runtime_dir() { dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name="$1")")"; }
export WINEPATH="$(winepath -w "$qt/bin");$(winepath -w "$(runtime_dir libstdc++-6.dll)");$(winepath -w "$(runtime_dir libwinpthread-1.dll)")"
export QT_QPA_FONTDIR=$(winepath -w "$fonts")
# Qt Test writes to the debugger's channel unless told otherwise.
export QT_FORCE_STDERR_LOGGING=1
start_xvfb || fail "no virtual X server could be started"

step "Tests under Wine"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 ||
  fail "tests failed under Wine"

step "Installer and portable zip"
(cd "$build" && cpack -G "NSIS;ZIP") || fail "cpack failed"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
installer=$build/terkolo-$version-win64.exe
zip=$build/terkolo-$version-win64.zip
[[ -f $installer && -f $zip ]] || fail "the installer or the zip is missing"
rm -rf "$build/zip-check" && mkdir "$build/zip-check" && unzip -q "$zip" -d "$build/zip-check"
bash tests/windows/check_deployed.sh "$build/zip-check/terkolo-$version-win64" ||
  fail "the portable zip lacks a DLL"

step "Installer in a fresh Wine prefix"
bash tests/windows/check_installer.sh "$installer" "$build_path/install-check" ||
  fail "the installer check failed"
echo "Windows build done: $build/app/terkolo.exe, $installer, $zip"
