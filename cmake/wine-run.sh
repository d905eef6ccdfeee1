#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a cross-built Windows program under Wine, for ctest and the build's
# test discovery. Wine passes no QT_* variable to the program but strips a
# WINE prefix, so each QT_X is handed on as WINEQT_X.
# A program whose connection to Wine's server broke ("wine client error")
# never got to run its test: it is run once more, and says so.
for name in $(compgen -e); do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done
err=$(mktemp)
trap 'rm -f "$err"' EXIT
for attempt in 1 2; do
  status=0
  wine "$@" 2> >(tee "$err" >&2) || status=$?
  wait $! 2>/dev/null || true
  if [[ $status -ne 0 && $attempt -eq 1 ]] && grep -q '^wine client error' "$err"; then
    echo "wine-run: the connection to Wine's server broke; running it again" >&2
    continue
  fi
  exit "$status"
done
