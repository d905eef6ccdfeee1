#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program and starts it.
set -euo pipefail
source "$(dirname "$0")/caller.sh"
as_sudo_caller "$0" "$@"
cd "$(dirname "$0")/.."

bash scripts/deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target terkolo

# A platform named outright (offscreen, say) needs no display.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  cat >&2 <<MSG
Terkolo is built ($build/app/terkolo) but there is no display to show its window.
Run it on a desktop, or under a virtual X server:
  xvfb-run -s '-screen 0 1024x768x24' $build/app/terkolo
MSG
  exit 1
fi
exec "$build/app/terkolo" "$@"
