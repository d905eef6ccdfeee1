#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a staging folder and checks what a desktop needs:
# the program, a valid desktop entry, valid AppStream metadata, the icons and
# the manual pages; and the README and docs/ of SOURCE as documentation.
# VERSION is the project's, which the metadata's latest release must name.
set -euo pipefail
build=$1
stage=$2
version=$3
source=$4
rm -rf "$stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

id=cz.terkolo.Terkolo
fail=0
need() { [[ -e "$stage/usr/$1" ]] || { echo "missing: /usr/$1"; fail=1; }; }
need games/terkolo
need share/man/man6/terkolo.6.gz
need share/man/cs/man6/terkolo.6.gz
need share/applications/$id.desktop
need share/metainfo/$id.metainfo.xml
need share/icons/hicolor/scalable/apps/$id.svg
for size in 16 22 24 32 48 64 128 256; do
  png=share/icons/hicolor/${size}x${size}/apps/$id.png
  need "$png"
  if [[ -e "$stage/usr/$png" ]]; then
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    dims=$(od -An -tu1 -j16 -N8 "$stage/usr/$png" |
      awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [[ "$dims" == "${size}x${size}" ]] || { echo "$png is $dims"; fail=1; }
  fi
done

# The documentation as it is in the source, every file of docs/ included.
for doc in README.md $(cd "$source" && find docs -type f); do
  cmp -s "$source/$doc" "$stage/usr/share/doc/terkolo/$doc" ||
    { echo "not installed as in the source: /usr/share/doc/terkolo/$doc"; fail=1; }
done

desktop-file-validate "$stage/usr/share/applications/$id.desktop" || fail=1
appstreamcli validate --no-net --pedantic "$stage/usr/share/metainfo/$id.metainfo.xml" || fail=1
grep -q "<release version=\"$version\"" "$stage/usr/share/metainfo/$id.metainfo.xml" ||
  { echo "the metadata's release is not $version"; fail=1; }
# The entry starts what was installed, by name on PATH, with the installed icon.
grep -qx 'Exec=terkolo' "$stage/usr/share/applications/$id.desktop" || fail=1
grep -qx 'Exec=terkolo --full-screen' "$stage/usr/share/applications/$id.desktop" || fail=1
grep -qx 'Exec=terkolo --caller' "$stage/usr/share/applications/$id.desktop" || fail=1
grep -qx 'Name\[cs\]=Na celou obrazovku' "$stage/usr/share/applications/$id.desktop" || fail=1
grep -qx "Icon=$id" "$stage/usr/share/applications/$id.desktop" || fail=1
[[ $fail -eq 0 ]] && echo "install layout OK"
exit $fail
