#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop settings as Windows users make them, tried on the real windows
# platform in a Wine prefix of this check's own:
# - display scaling at 125, 150 and 200 % (LogPixels 120, 144, 192): at each
#   the window's size on the screen, its texts, pictures and icons (the tests
#   named below, each run with TERKOLO_DPI naming the scale);
# - a dark colour scheme (AppsUseLightTheme = 0): the program's window as it
#   opens and its error box "Chyba" must draw exactly the pixels they draw
#   without it, at 100 and 150 %.
#   check_desktop.sh prefix-folder fonts-folder terkolo.exe \
#     test_windows_desktop.exe [test.exe[:function...]...]
# Needs the WINEPATH that finds Qt; SHOTS=folder keeps the screenshots. Its
# windows must become active, so they get a virtual X server of their own:
# the other tests' windows cannot take the focus, and the check need not run
# alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
fonts=$2 program=$3 desktop_test=$4
shift 3
source "$here/../../scripts/windows-env.sh"
run=$here/../../cmake/wine-run.sh
shots=${SHOTS:-$(mktemp -d)}
mkdir -p "$shots"

fail() {
  echo "check_desktop: $*" >&2
  exit 1
}
start_xvfb || fail "no virtual X server could be started"

fresh_wine_prefix "$WINEPREFIX" || fail "making the Wine prefix failed"
copy_fonts "$fonts" "$WINEPREFIX/drive_c/windows/Fonts" || fail "copying the fonts failed"
desktop='HKCU\Control Panel\Desktop'
personalize='HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
# A caret that does not blink, so two shots of the same window are the same.
wine reg add "$desktop" /v CursorBlinkRate /t REG_SZ /d -1 /f >/dev/null

# set_dpi N: the desktop's scale, read by every program started once Wine's
# desktop has ended.
set_dpi() {
  wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null &&
    wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null &&
    wineserver -w
}

# The font engine the program chooses for itself (ui/windows_font_engine.h).
export QT_QPA_PLATFORM=windows:nodirectwrite QT_FORCE_STDERR_LOGGING=1
for dpi in 120 144 192; do
  set_dpi "$dpi" || fail "setting LogPixels to $dpi failed"
  for test in "$@"; do
    exe=${test%%:*}
    functions=()
    [[ $test == *:* ]] && IFS=: read -r -a functions <<<"${test#*:}"
    echo "== $(basename "$exe") ${functions[*]} at $dpi dpi"
    TERKOLO_DPI=$dpi "$run" "$exe" "${functions[@]}" || fail "$(basename "$exe") failed at $dpi dpi"
  done
done

# shoot name: the program's window as it opens, then the error box that
# starting a game without players brings up; each as the X server shows it.
shoot() {
  local name=$1 app window box geometry width height
  wine "$program" &
  app=$!
  window=$(find_window '^Terkolo$') || fail "$name: no window"
  sleep 2
  import -window "$window" "$shots/$name-window.png"
  # The start button, at (272, 272) and 169×33 in the window's own pixels.
  geometry=$(xdotool getwindowgeometry --shell "$window")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  xdotool mousemove --window "$window" $((width * 356 / 736)) $((height * 288 / 344)) click 1
  box=$(find_window '^Chyba$') || fail "$name: no error box after the start button"
  sleep 2
  import -window "$box" "$shots/$name-error.png"
  wine taskkill /F /IM "$(basename "$program")" >/dev/null 2>&1 || true
  wait "$app" || true
}

# same a b: the two pictures have the same size and not one pixel differs.
same() {
  local differ
  differ=$(compare -metric AE "$shots/$1" "$shots/$2" null: 2>&1) || true
  [[ $differ == 0 ]] || fail "$1 and $2 differ: $differ pixels"
  echo "$1 = $2"
}

for dpi in 96 144; do
  set_dpi "$dpi" || fail "setting LogPixels to $dpi failed"
  wine reg delete "$personalize" /v AppsUseLightTheme /f >/dev/null 2>&1 || true
  shoot "light-$dpi"
  wine reg add "$personalize" /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null
  wineserver -w
  # Otherwise the comparison would prove nothing: Qt does see a dark desktop.
  TERKOLO_DPI=$dpi TERKOLO_SCHEME=dark "$run" "$desktop_test" scheme_follows_the_desktop ||
    fail "Qt did not see the dark scheme"
  shoot "dark-$dpi"
  same "light-$dpi-window.png" "dark-$dpi-window.png"
  same "light-$dpi-error.png" "dark-$dpi-error.png"
done
echo "desktop settings: scaled and dark, as they should be"
