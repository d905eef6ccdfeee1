#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One whole game through the window under valgrind's memcheck: fails when any
# block is definitely or indirectly lost. BUILD_DIR picks the build folder
# (default build-memcheck); an argument picks the game (a seed, default 1).
set -euo pipefail
source "$(dirname "$0")/caller.sh"
as_sudo_caller "$0" "$@"
cd "$(dirname "$0")/.."

bash scripts/deps.sh valgrind
build=${BUILD_DIR:-build-memcheck}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target window_one_game
QT_QPA_PLATFORM=offscreen valgrind --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=1 --num-callers=40 \
  "$build/tests/stress/window_one_game" "${1:-1}"
