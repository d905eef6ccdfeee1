#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_licences.sh SOURCE_DIR COPYRIGHT: the AppStream metadata names the
# licences that the Debian copyright file gives: <metadata_license> and the
# file's own SPDX line are the licence of the stanza that covers the
# metadata file, <project_license> that of "Files: *".
set -euo pipefail
# The patterns are read as words, never expanded to file names here.
set -f
src=$1
copyright=$2
file=packaging/cz.terkolo.Terkolo.metainfo.xml.in

fail=0
complain() { echo "$*"; fail=1; }

# The licence that COPYRIGHT gives PATH: the last "Files:" stanza with a
# pattern that matches it wins, and "*" matches "/" as well.
licence_of() {
  local path=$1 found="" patterns="" line
  while IFS= read -r line || [[ -n $line ]]; do
    case $line in
    Files:*) patterns=${line#Files:} ;;
    License:*)
      if [[ -n $patterns ]]; then
        local pattern
        for pattern in $patterns; do
          # shellcheck disable=SC2053
          [[ $path == $pattern ]] && read -r found <<<"${line#License:}"
        done
      fi
      patterns=""
      ;;
    "") patterns="" ;;
    esac
  done <"$copyright"
  echo "$found"
}
# Debian's short names as SPDX writes them.
spdx() {
  case $1 in
  GPL-3+) echo GPL-3.0-or-later ;;
  Expat) echo MIT ;;
  *) echo "$1" ;;
  esac
}
tag() { sed -n "s|.*<$1>\(.*\)</$1>.*|\1|p" "$src/$file"; }

metadata=$(spdx "$(licence_of "$file")")
project=$(spdx "$(licence_of engine/game.cpp)")
[[ -n $metadata && -n $project ]] || complain "$copyright gives no licence for $file or for the rest"
[[ $(tag metadata_license) == "$metadata" ]] ||
  complain "<metadata_license> is $(tag metadata_license), $copyright gives $file $metadata"
spdx_line=$(sed -n 's/.*SPDX-License-Identifier: \([^ ]*\).*/\1/p' "$src/$file")
[[ $spdx_line == "$metadata" ]] || complain "$file says SPDX-License-Identifier: $spdx_line, $copyright $metadata"
[[ $(tag project_license) == "$project" ]] ||
  complain "<project_license> is $(tag project_license), $copyright gives the program $project"

[[ $fail -eq 0 ]] && echo "licences OK (metadata $metadata, program $project)"
exit $fail
