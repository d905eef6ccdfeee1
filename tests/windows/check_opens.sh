#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Windows program started under Wine as a user would start it (only its own
# folder and Windows' to find DLLs in) opens its window "Terkolo" and ends with
# 0 when the window is asked to close: check_opens.sh folder/terkolo.exe
# Uses the WINEPREFIX and DISPLAY it is given.
set -euo pipefail
program=$1
fail() {
  echo "check_opens: $*" >&2
  exit 1
}
source "$(dirname "$0")/../../scripts/windows-env.sh"
unset WINEPATH
wine "$program" &
app=$!
window=$(find_window '^Terkolo$') || fail "$program opened no window"
echo "window: $(xdotool getwindowgeometry "$window" | tr '\n' ' ')"
# taskkill without /F asks the program's windows to close, as the close button does.
wine taskkill /IM "$(basename "$program")" >/dev/null 2>&1 || fail "the close request could not be sent"
code=0
wait "$app" || code=$?
((code == 0)) || fail "closing the window ended the program with $code"
echo "closed with 0"
