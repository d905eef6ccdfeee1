#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The caller under Wine, in a Wine prefix of this check's own (its cases add
# voices to the prefix's registry) and on a virtual X server of its own (its
# windows must become active):
# - test_windows_caller: the voice through SAPI, and the window with the
#   caller on;
# - terkolo.exe --caller started as a user starts it: its window opens, shows
#   the caller's notice and stays while the caller finds it cannot speak;
#   players, a game and a turn of darts typed into it change the totals; a
#   close request ends it with 0.
#   check_caller.sh prefix-folder fonts-folder terkolo.exe test_windows_caller.exe
# Needs the WINEPATH that finds Qt for the test; SHOTS=folder keeps the
# screenshots.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
fonts=$2 program=$3 test=$4
source "$here/../../scripts/windows-env.sh"
run=$here/../../cmake/wine-run.sh
shots=${SHOTS:-$(mktemp -d)}
mkdir -p "$shots"

fail() {
  echo "check_caller: $*" >&2
  exit 1
}
start_xvfb || fail "no virtual X server could be started"
fresh_wine_prefix "$WINEPREFIX" || fail "making the Wine prefix failed"
copy_fonts "$fonts" "$WINEPREFIX/drive_c/windows/Fonts" || fail "copying the fonts failed"
# A caret that does not blink, so only what the keys did changes the shots.
wine reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f >/dev/null
wineserver -w

# The font engine the program chooses for itself (ui/windows_font_engine.h).
export QT_QPA_PLATFORM=windows:nodirectwrite QT_FORCE_STDERR_LOGGING=1
"$run" "$test" || fail "$(basename "$test") failed"

# shot name WxH+X+Y: that part of the window, as the X server shows it.
shot() { import -window "$window" -crop "$2" +repage "$shots/$1.png"; }
# differ a b: how many pixels of the two shots differ, in $pixels; fails if
# they cannot be compared at all.
differ() {
  pixels=$(compare -metric AE "$shots/$1.png" "$shots/$2.png" null: 2>&1) || true
  [[ $pixels =~ ^[0-9.e+]+$ ]] || fail "$1 and $2 could not be compared: $pixels"
}
alive() { kill -0 "$app" 2>/dev/null || fail "terkolo.exe --caller ended by itself ($1)"; }
# The bottom of the window, where the notice shows; the totals (Panel1).
bottom=736x60+0+284 totals=233x41+16+320

(
  unset WINEPATH QT_QPA_PLATFORM
  exec wine "$program" --caller
) &
app=$!
window=$(find_window '^Terkolo$') || fail "terkolo.exe --caller opened no window"
sleep 1.5
alive "as the caller tried its voice"
shot notice "$bottom"
# The notice is gone after CallerNotice::kShownMs (4 s).
sleep 5
alive "after the notice"
shot no-notice "$bottom"
differ notice no-notice
[[ $pixels != 0 ]] || fail "no notice of the caller came and went"

# Players "A" and "B" (each typed into the signature field, then +), the
# game started (HRÁT), then a turn of three darts of 7 into the throw field,
# which has the focus once the game starts; the total counts whole turns.
for player in A B; do
  xdotool mousemove --window "$window" 374 218 click 1
  sleep 0.5
  xdotool type --delay 100 "$player"
  xdotool mousemove --window "$window" 402 218 click 1
  sleep 0.5
done
xdotool mousemove --window "$window" 356 288 click 1
sleep 1
alive "once the game started"
shot started "$totals"
for _ in 1 2 3; do
  xdotool type --delay 100 7
  xdotool key Return
  sleep 0.5
done
sleep 0.5
alive "after a turn"
shot turn "$totals"
differ started turn
[[ $pixels != 0 ]] || fail "the turn did not change the totals"
echo "terkolo.exe --caller: a notice came and went, a turn changed $pixels pixels of the totals"

wine taskkill /IM "$(basename "$program")" >/dev/null 2>&1 || fail "the close request could not be sent"
code=0
wait "$app" || code=$?
((code == 0)) || fail "closing the window ended terkolo.exe --caller with $code"
echo "caller under Wine: as it should be; shots in $shots"
