#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a cross-built Windows program under Wine, for ctest and the build's
# test discovery. Wine passes no QT_* variable to the program but strips a
# WINE prefix, so each QT_X is handed on as WINEQT_X.
for name in $(compgen -e); do
  [[ $name == QT_* ]] && export "WINE$name=${!name}"
done
exec wine "$@"
