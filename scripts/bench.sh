#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks and runs them all, printing a table for each:
# the engine alone, keys through the window, and start-up against an empty
# window (offscreen, and under Xvfb when it is installed); and the window
# with the caller off and on, side by side.
#   bench.sh [caller|board|wayland]    caller: only the caller's comparison;
#                              board: only the board for the room; wayland:
#                              only full screen at 3840x2160 and 200 %, under
#                              Xvfb (with openbox) and sway, side by side
# BUILD_DIR picks the build folder (default build-bench); RUNS the start-up
# runs per program (default 40); GAMES the window games per mode (default 6);
# ROUNDS the caller's runs each off and on (default 5); CALLGRIND=0 skips
# counting the start-up's instructions.
set -euo pipefail
source "$(dirname "$0")/caller.sh"
as_sudo_caller "$0" "$@"
cd "$(dirname "$0")/.."

only=${1:-}
if [[ -n $only && $only != caller && $only != board && $only != wayland ]]; then
  echo "bench.sh: unknown part $only (only 'caller', 'board' or 'wayland' may be named)" >&2
  exit 2
fi
bash scripts/deps.sh valgrind speech-dispatcher speech-dispatcher-espeak-ng espeak-ng \
  qt6-speech-speechd-plugin pulseaudio
build=${BUILD_DIR:-build-bench}
runs=${RUNS:-40}
games=${GAMES:-6}
rounds=${ROUNDS:-5}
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

# Nearest-rank median and p99 of one column of the samples, by kind of key
# and for all keys: lines of kind, count, median, p99, sorted by kind.
percentiles() {
  local column=$1
  shift
  awk -F'\t' -v c="$column" '{ print $1 "\t" $c; print "all keys\t" $c }' "$@" |
    sort -t$'\t' -k1,1 -k2,2g | awk -F'\t' '
      function flush() {
        if (n == 0) return
        m = int((n * 50 + 99) / 100); p = int((n * 99 + 99) / 100)
        printf "%s\t%d\t%.0f\t%.0f\n", kind, n, v[m], v[p]
      }
      $1 != kind { flush(); kind = $1; n = 0 }
      { v[++n] = $2 }
      END { flush() }'
}

# The window's games with the caller off and on, in turns (off, on, off,
# on…) so that the load of the machine falls on both alike; every run beside
# a speech-dispatcher of its own speaking into a null sink, as the speech
# tests run. The platform comes from QT_QPA_PLATFORM (and DISPLAY). Stops
# where the caller cannot speak.
caller_side_by_side() (
  export LC_ALL=C
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  for round in $(seq "$rounds"); do
    for variant in off on; do
      option=()
      [[ $variant == on ]] && option=(--caller)
      if ! bash tests/speech/speechd.sh "$bin/bench_window_dart" "$games" "${option[@]}" \
        --samples "$dir/samples.$variant.$round" >"$dir/out.$variant.$round"; then
        cat "$dir/out.$variant.$round"
        exit 1
      fi
    done
  done
  grep -h '^Voice:' "$dir/out.on.1"
  echo "Caller switched on to its first announcement handed to the voice, ms by run:" \
    "$(sed -n -E 's/^Caller on: .* after ([0-9]+) ms/\1/p' "$dir"/out.on.* | xargs)"
  echo "Announcements handed to the voice, by run:" \
    "$(sed -n -E 's/^\(([0-9]+) announcements.*/\1/p' "$dir"/out.on.* | xargs)"
  echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  echo "Key press to window repainted (wall clock) and this thread's CPU time, off / on:"
  echo
  echo "| key | samples | painted, median | ratio | painted, p99 | ratio | CPU, median | ratio" \
    "| CPU, p99 | ratio |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  join -t$'\t' <(percentiles 2 "$dir"/samples.off.*) <(percentiles 3 "$dir"/samples.off.*) |
    join -t$'\t' - <(percentiles 2 "$dir"/samples.on.*) |
    join -t$'\t' - <(percentiles 3 "$dir"/samples.on.*) |
    awk -F'\t' '
      # kind; off: n, median, p99, n, CPU median, CPU p99; on: the same
      function r(on, off) { return off > 0 ? sprintf("%.2fx", on / off) : "-" }
      {
        row = sprintf("| %s | %d / %d | %d / %d us | %s | %d / %d us | %s | %d / %d us | %s" \
          " | %d / %d us | %s |", $1, $2, $8, $3, $9, r($9, $3), $4, $10, r($10, $4), $6, $12,
          r($12, $6), $7, $13, r($13, $7))
        if ($1 == "all keys") all = row; else print row
      }
      END { print all }'
  echo
  echo "All keys, each run against the one before it (painted median on / off):" \
    "$(for round in $(seq "$rounds"); do
      paste <(percentiles 2 "$dir/samples.off.$round" | grep '^all keys') \
        <(percentiles 2 "$dir/samples.on.$round" | grep '^all keys') |
        awk -F'\t' '{ printf "%.2fx ", $7 / $3 }'
    done)"
)

caller_heading() {
  echo
  echo "## The caller, $1: the window's games off and on, $rounds runs each in turns," \
    "$games games per mode a run"
}

# The server picks a free display itself (others may run beside it, in other
# roots too) and keeps running between the program's starts: without -noreset
# it resets whenever its last client leaves, and turns away a client that
# comes during the reset. Sets display, empty where none started.
start_xvfb() {
  display=""
  local fifo n
  fifo=$(mktemp -u) && mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  read -r -t 20 n <"$fifo" && display=:$n
  rm -f "$fifo"
}

# The board for the room full screen on a 3840x2160 screen, the window
# normal on a 1920x1080 one: a key until both windows have painted. On X11
# two X screens of one Xvfb (its Xinerama gives Qt one screen), each under
# openbox; on Wayland sway with two outputs, the board's at scale 2.
board_side() {
  echo
  echo "## The board full screen on 3840x2160, the window on 1920x1080:" \
    "key press to both windows painted ($games games per mode)"
  if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    local fifo n pids=()
    fifo=$(mktemp -u) && mkfifo "$fifo"
    Xvfb -displayfd 3 -noreset -screen 0 1920x1080x24 -screen 1 3840x2160x24 -nolisten tcp \
      3>"$fifo" >/dev/null 2>&1 &
    pids+=($!)
    read -r -t 20 n <"$fifo" || true
    rm -f "$fifo"
    if [[ -n $n ]]; then
      DISPLAY=:$n.0 openbox --sm-disable >/dev/null 2>&1 &
      pids+=($!)
      DISPLAY=:$n.1 openbox --sm-disable >/dev/null 2>&1 &
      pids+=($!)
      sleep 2
      echo
      echo "X11 (Xvfb, openbox); load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
      QT_QPA_PLATFORM=xcb DISPLAY=:$n.0 "$bin/bench_window_dart" "$games" --board
    fi
    kill "${pids[@]}" 2>/dev/null || true
  fi
  if command -v sway >/dev/null; then
    echo
    echo "Wayland (sway, headless, pixman); load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
    TERKOLO_SECOND_OUTPUT="3840x2160 2" bash tests/wayland/compositor.sh sway 1920x1080 1 \
      "$bin/bench_window_dart" "$games" --board
  fi
}

# Full screen at 3840x2160 and 200 %: on X11 (Xvfb, openbox granting full
# screen, Qt's scale 2 as the desktop's) and on Wayland (sway, headless, in
# software, its output at scale 2), the two in turns, $rounds runs each.
full_screen_side_by_side() (
  export LC_ALL=C
  start_xvfb 3840x2160
  [[ -n $display ]] || { echo "bench.sh: Xvfb did not start" >&2; exit 1; }
  DISPLAY=$display openbox >/dev/null 2>&1 &
  wm_pid=$!
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"; kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true' EXIT
  sleep 1
  for round in $(seq "$rounds"); do
    QT_QPA_PLATFORM=xcb DISPLAY=$display QT_SCALE_FACTOR=2 "$bin/bench_window_dart" "$games" \
      --full-screen --samples "$dir/samples.x11.$round" >"$dir/out.x11.$round"
    bash tests/wayland/compositor.sh sway 3840x2160 2 "$bin/bench_window_dart" "$games" \
      --full-screen --samples "$dir/samples.sway.$round" >"$dir/out.sway.$round"
  done
  echo "Xvfb: $(grep -h '^Full screen' "$dir/out.x11.1")"
  echo "sway: $(grep -h '^Full screen' "$dir/out.sway.1")"
  echo "Load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
  echo
  echo "| key | samples | Xvfb, median | sway, median | Xvfb, p99 | sway, p99 |"
  echo "|---|---|---|---|---|---|"
  join -t$'\t' <(percentiles 2 "$dir"/samples.x11.*) <(percentiles 2 "$dir"/samples.sway.*) |
    awk -F'\t' '{
      row = sprintf("| %s | %d / %d | %d us | %d us | %d us | %d us |", $1, $2, $5, $3, $6, $4, $7)
      if ($1 == "all keys") all = row; else print row
    }
    END { print all }'
)

if [[ $only == wayland ]]; then
  bash scripts/deps.sh sway qt6-wayland openbox xvfb
  echo
  echo "## Full screen at 3840x2160 and 200 %, Xvfb and sway: key press to window repainted" \
    "($rounds runs each in turns, $games games per mode a run)"
  full_screen_side_by_side
  exit 0
fi

if [[ $only == board ]]; then
  board_side
  exit 0
fi

if [[ $only == caller ]]; then
  caller_heading offscreen
  QT_QPA_PLATFORM=offscreen caller_side_by_side
  if command -v Xvfb >/dev/null; then
    start_xvfb
    if [[ -n $display ]]; then
      caller_heading Xvfb
      QT_QPA_PLATFORM=xcb DISPLAY=$display caller_side_by_side
    fi
  fi
  exit 0
fi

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

caller_heading offscreen
QT_QPA_PLATFORM=offscreen caller_side_by_side

echo
echo "## Full screen on a 3840x2160 screen, offscreen: key press to window repainted"
screens=$(mktemp)
echo '{"screens": [{"name": "tv", "x": 0, "y": 0, "width": 3840, "height": 2160, "dpr": 1}]}' >"$screens"
QT_QPA_PLATFORM="offscreen:configfile=$screens" "$bin/bench_window_dart" "$games" --full-screen
rm -f "$screens"
board_side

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
  start_xvfb
  if [[ -n "$display" ]]; then
    echo
    echo "## Start-up, Xvfb: process spawned to first frame painted; peak RSS"
    QT_QPA_PLATFORM=xcb DISPLAY=$display start_up
    QT_QPA_PLATFORM=xcb DISPLAY=$display instructions Xvfb
    caller_heading Xvfb
    QT_QPA_PLATFORM=xcb DISPLAY=$display caller_side_by_side
  fi
else
  echo
  echo "(Xvfb not installed: start-up and the caller measured offscreen only)"
fi
