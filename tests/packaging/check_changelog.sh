#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_changelog.sh CHANGELOG VERSION DATE: the version and release date that
# CMake read from the Debian changelog (cmake/TerkoloVersion.cmake) agree
# with what dpkg's own parser reads: the top entry's version without epoch
# and Debian revision, and the day of the oldest entry of that version. The
# same for a set of changelogs with several releases and revisions.
set -euo pipefail
changelog=$1
version=$2
date=$3
module=$(cd "$(dirname "$0")/../../cmake" && pwd)/TerkoloVersion.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
complain() { echo "$*"; fail=1; }

# What dpkg makes of a changelog: "VERSION DATE".
by_dpkg() {
  local file=$1 top upstream stanza v d day=
  top=$(dpkg-parsechangelog -l "$file" -S Version)
  upstream=${top#*:}
  upstream=${upstream%-*}
  # Entries newest first: the last one of this version is its release.
  while IFS= read -r -d '' stanza; do
    v=$(sed -n 's/^Version: //p' <<<"$stanza")
    d=$(sed -n 's/^Date: //p' <<<"$stanza")
    v=${v#*:}
    [[ ${v%-*} == "$upstream" ]] && day=$(LC_ALL=C date -d "$(cut -d' ' -f2-4 <<<"$d")" +%F)
  done < <(dpkg-parsechangelog -l "$file" --all --format rfc822 | awk 'BEGIN { RS = "" } { printf "%s%c", $0, 0 }')
  echo "$upstream $day"
}

# What CMake makes of it.
by_cmake() {
  cat >"$work/print.cmake" <<CMAKE
include($module)
message("\${TERKOLO_VERSION} \${TERKOLO_RELEASE_DATE}")
CMAKE
  cmake -DTERKOLO_CHANGELOG="$1" -P "$work/print.cmake" 2>&1
}

[[ "$(by_dpkg "$changelog")" == "$version $date" ]] ||
  complain "the build has $version $date, dpkg reads $(by_dpkg "$changelog") in $changelog"

entry() { # entry VERSION DATE
  printf 'terkolo (%s) unstable; urgency=medium\n\n  * Change.\n\n -- Terkolo <info@terkolo.cz>  %s\n\n' "$1" "$2"
}
cases=(
  "one release|1.0.0-1|Tue, 15 Dec 2026 00:00:00 +0000"
  "a Debian revision after the release|1.0.0-2|Mon, 01 Feb 2027 10:00:00 +0100|1.0.0-1|Tue, 15 Dec 2026 00:00:00 +0000"
  "a new release after revisions|1.1-1|Sat, 6 Mar 2027 23:59:59 +0000|1.0.0-2|Mon, 01 Feb 2027 10:00:00 +0100|1.0.0-1|Tue, 15 Dec 2026 00:00:00 +0000"
  "an epoch, a revision with a dot and a hyphen in none|2:1.2.3-0.1|Fri, 31 Dec 2027 12:00:00 -0500|1.2.2|Wed, 01 Sep 2027 08:00:00 +0000"
  "the day as written, not in UTC|1.0.1-1|Sun, 02 May 2027 00:30:00 +0200"
)
for case in "${cases[@]}"; do
  IFS='|' read -r -a fields <<<"$case"
  file=$work/changelog
  : >"$file"
  for ((i = 1; i < ${#fields[@]}; i += 2)); do entry "${fields[i]}" "${fields[i + 1]}" >>"$file"; done
  expected=$(by_dpkg "$file")
  got=$(by_cmake "$file")
  [[ "$got" == "$expected" ]] || complain "${fields[0]}: CMake read '$got', dpkg '$expected'"
done

# A version project() cannot take is refused with the changelog named.
entry "1.0~rc1-1" "Tue, 15 Dec 2026 00:00:00 +0000" >"$work/changelog"
out=$(by_cmake "$work/changelog") && complain "a version with '~' was taken: $out"
grep -q "changelog" <<<"$out" || complain "the refusal does not name the changelog: $out"

[[ $fail -eq 0 ]] && echo "changelog OK"
exit $fail
