#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds source entries (deb-src) mirroring the machine's own Debian entries,
# same archives, suites and components, so that `apt-get source` works.
# Does nothing when source entries exist already.
set -euo pipefail
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

shopt -s nullglob
if grep -qsE '^[[:space:]]*deb-src[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list ||
  grep -qsE '^Types:.*deb-src' /etc/apt/sources.list.d/*.sources; then
  exit 0
fi

out=/etc/apt/sources.list.d/terkolo-deb-src
for f in /etc/apt/sources.list.d/*.sources; do
  [[ $f == "$out.sources" ]] && continue
  sed -E 's/^Types:.*/Types: deb-src/' "$f"
  echo
done | "${sudo[@]}" tee "$out.sources" >/dev/null
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f $f && $f != "$out.list" ]] || continue
  sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
done | "${sudo[@]}" tee "$out.list" >/dev/null
[[ -s $out.list ]] || "${sudo[@]}" rm -f "$out.list"
[[ -s $out.sources ]] || "${sudo[@]}" rm -f "$out.sources"
echo "Added source entries for apt-get source"
"${sudo[@]}" apt-get update -qq
