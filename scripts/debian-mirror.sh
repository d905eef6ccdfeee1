#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the URI of the Debian archive this machine's apt takes SUITE from:
#   bash scripts/debian-mirror.sh bookworm            (or bookworm-security)
# An archive is Debian's by what its Release file says, as apt read it at its
# last update: Origin Debian, Label Debian or Debian-Security, Codename SUITE.
# apt reads the sources itself (deb822 and one-line, Enabled: no, options),
# so another repository serving the same codename is passed over. The first
# such entry in apt's order wins. Without one it fails and says which sources
# files to check. APT_CONFIG points apt, and so this, at another tree.
set -euo pipefail

fail() {
  echo "debian-mirror: $*" >&2
  exit 1
}
[[ $# -eq 1 && -n $1 ]] || fail "usage: bash scripts/debian-mirror.sh SUITE"
suite=$1

# Fields joined by '|': bash's read would merge empty tab-separated ones.
# Entries whose Release file apt has not read are left out here.
targets=$(apt-get indextargets --format \
  '$(TARGET_OF)|$(CODENAME)|$(ORIGIN)|$(LABEL)|$(REPO_URI)|$(SOURCESENTRY)|$(RELEASE)') ||
  fail "apt-get indextargets failed"
uri=$(awk -F'|' -v want="$suite" '$1 == "deb" && $2 == want && $3 == "Debian" &&
    ($4 == "Debian" || $4 == "Debian-Security") { print $5; exit }' <<<"$targets")
if [[ -n $uri ]]; then
  echo "${uri%/}"
  exit 0
fi

# Why not: each entry serving that suite by name or codename, and what its
# Release file says, if apt has one.
entries=$(apt-get indextargets --no-release-info --format \
  '$(TARGET_OF)|$(RELEASE)|$(REPO_URI)|$(SOURCESENTRY)') || fail "apt-get indextargets failed"
echo "debian-mirror: no Debian archive serves $suite in apt's sources" >&2
awk -F'|' -v want="$suite" '
  NR == FNR { if ($1 == "deb") { k = $6 " " $5 " " $7; codename[k] = $2; origin[k] = $3 ", Label " $4 }; next }
  { k = $4 " " $3 " " $2 }
  $1 != "deb" || seen[k]++ { next }
  $2 == want || (k in codename && codename[k] == want) {
    if (!(k in codename))
      print "  " $4 ": " $3 " " $2 ": apt has no Release file for it (apt-get update?)"
    else
      print "  " $4 ": " $3 " " $2 ": Origin " origin[k] ", Codename " codename[k] ", not Debian'"'"'s"
  }' <(printf '%s\n' "$targets") <(printf '%s\n' "$entries") >&2
files=$(awk -F'|' '{ sub(/:[0-9]+$/, "", $4); if ($4 != "" && !seen[$4]++) print "  " $4 }' \
  <<<"$entries")
if [[ -z $files ]]; then
  eval "$(apt-config shell list Dir::Etc::sourcelist/f parts Dir::Etc::sourceparts/d)"
  parts=${parts:-/etc/apt/sources.list.d/}
  files="  ${list:-/etc/apt/sources.list}
  $parts*.list and $parts*.sources"
fi
fail "check the sources files:
$files"
