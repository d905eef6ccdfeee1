#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks and runs them all, printing a table for each:
# the engine alone, keys through the window, and start-up against an empty
# window (offscreen, and under Xvfb when it is installed).
# BUILD_DIR picks the build folder (default build-bench); RUNS the start-up
# runs per program (default 40); GAMES the window games per mode (default 6);
# CALLGRIND=0 skips counting the start-up's instructions.
set -euo pipefail
source "$(dirname "$0")/caller.sh"
as_sudo_caller "$0" "$@"
cd "$(dirname "$0")/.."

bash scripts/deps.sh valgrind
build=${BUILD_DIR:-build-bench}
runs=${RUNS:-40}
games=${GAMES:-6}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERKOLO_BUILD_BENCH=ON \
  -DTERKOLO_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_engine bench_window_dart bench_start \
  bench_start_terkolo bench_start_label bench_start_empty >/dev/null
bin=$build/bench
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

echo "## Machine"
echo "CPU: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
echo "Qt: $(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo unknown)," \
  "compiler: $(c++ --version | head -1), build type: RelWithDebInfo"
echo "Load average before the run: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "## Engine: whole six-player games and the round end (Google Benchmark, medians of 5)"
"$bin/bench_engine" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_display_aggregates_only=true 2>&1 | grep -v -e '_mean' -e '_stddev' -e '_cv'

echo
echo "## Through the window, offscreen: key press to window repainted ($games games per mode)"
QT_QPA_PLATFORM=offscreen "$bin/bench_window_dart" "$games"
echo
echo "Widgets painted, by kind of key (a separate game per mode, watched widget by widget):"
QT_QPA_PLATFORM=offscreen "$bin/bench_window_dart" 1 --paints | grep -v '^|'

echo
echo "## Full screen on a 3840x2160 screen, offscreen: key press to window repainted"
screens=$(mktemp)
echo '{"screens": [{"name": "tv", "x": 0, "y": 0, "width": 3840, "height": 2160, "dpr": 1}]}' >"$screens"
QT_QPA_PLATFORM="offscreen:configfile=$screens" "$bin/bench_window_dart" "$games" --full-screen
rm -f "$screens"

start_up() {
  "$bin/bench_start" "$runs" terkolo "$bin/bench_start_terkolo" "window with one label" \
    "$bin/bench_start_label" "empty window" "$bin/bench_start_empty"
}

# Instructions on the way to the first frame, which no load on the machine
# changes (skipped with CALLGRIND=0).
instructions() {
  if [[ ${CALLGRIND:-1} != 0 ]]; then
    echo
    echo "## Start-up, $1: instructions on the way to the first frame (callgrind)"
    bash bench/profile_start.sh "$bin"
  fi
}

echo
echo "## Start-up, offscreen: process spawned to first frame painted; peak RSS"
QT_QPA_PLATFORM=offscreen start_up
QT_QPA_PLATFORM=offscreen instructions offscreen

if command -v Xvfb >/dev/null; then
  # The server picks a free display itself (others may run beside it, in
  # other roots too) and keeps running between the program's starts: without
  # -noreset it resets whenever its last client leaves, and turns away a
  # client that comes during the reset.
  display=""
  fifo=$(mktemp -u) && mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  read -r -t 20 n <"$fifo" && display=:$n
  rm -f "$fifo"
  if [[ -n "$display" ]]; then
    echo
    echo "## Start-up, Xvfb: process spawned to first frame painted; peak RSS"
    QT_QPA_PLATFORM=xcb DISPLAY=$display start_up
    QT_QPA_PLATFORM=xcb DISPLAY=$display instructions Xvfb
  fi
else
  echo
  echo "(Xvfb not installed: start-up measured offscreen only)"
fi
