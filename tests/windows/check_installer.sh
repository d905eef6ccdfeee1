#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tries the Windows installer as a user would, in a fresh Wine prefix on a
# virtual X server: silent install under Program Files with a Start-menu
# shortcut and a registered uninstaller; the installed program opens its
# window and ends with 0 when the window is asked to close; silent uninstall
# leaves nothing of it behind.
#   check_installer.sh installer.exe prefix-folder
set -euo pipefail
installer=$(realpath "$1")
export WINEPREFIX=$2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
source "$(dirname "$0")/../../scripts/windows-env.sh"

fail() {
  echo "check_installer: $*" >&2
  exit 1
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Terkolo'

fresh_wine_prefix "$WINEPREFIX" || fail "making a fresh Wine prefix failed"
[[ -n ${DISPLAY:-} ]] || start_xvfb || fail "no virtual X server"

wine "$installer" /S && wineserver -w || fail "the silent install failed"
program=$WINEPREFIX/drive_c/Program\ Files/Terkolo
[[ -f $program/terkolo.exe ]] || fail "terkolo.exe is not under Program Files\\Terkolo"
[[ -f $program/platforms/qwindows.dll ]] || fail "the platform plugin was not installed"
shortcut=$(find "$WINEPREFIX/drive_c" -iname 'Terkolo.lnk' -path '*Start Menu*' | head -1)
[[ -n $shortcut ]] || fail "no Start-menu shortcut named Terkolo"
wine reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
  fail "no uninstaller registered"
echo "installed: $(cd "$program" && ls | tr '\n' ' ')"
echo "shortcut: ${shortcut#"$WINEPREFIX"/}"

bash "$(dirname "$0")/check_opens.sh" "$program/terkolo.exe" || fail "the installed program failed"

wine "$program/Uninstall.exe" /S && wineserver -w || fail "the silent uninstall failed"
[[ ! -e $program ]] || fail "the uninstall left $(ls "$program")"
[[ -z $(find "$WINEPREFIX/drive_c" -iname 'Terkolo.lnk') ]] || fail "the shortcut was left"
! wine reg query "$uninstall_key" >/dev/null 2>&1 || fail "the uninstaller is still registered"
echo "uninstalled: nothing left"
