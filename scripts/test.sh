#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test through ctest.
# TERKOLO_WERROR=ON turns warnings into errors; BUILD_DIR picks the build folder.
set -euo pipefail
source "$(dirname "$0")/caller.sh"
as_sudo_caller "$0" "$@"
cd "$(dirname "$0")/.."

# With the Wayland compositors the window is tested under (tests/wayland),
# the speech server and the Czech voice the caller is heard through
# (tests/speech), and ccache, which keeps what was compiled for the next
# fresh build.
bash scripts/deps.sh sway grim mutter kwin-wayland kwin-style-breeze qt6-wayland \
  libwayland-dev dbus-daemon speech-dispatcher speech-dispatcher-espeak-ng ccache
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DTERKOLO_WERROR="${TERKOLO_WERROR:-OFF}" ${CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
