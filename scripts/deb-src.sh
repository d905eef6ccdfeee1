#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds source entries (deb-src) beside the machine's entries of Debian
# archives, with the same archives, suites, components and options, so that
# `apt-get source` works. Does nothing when apt has source entries already.
# Which entries are Debian's, apt tells from their Release files, as
# scripts/debian-mirror.sh does: other repositories get none, and apt's own
# reading of the sources passes over comments and Enabled: no stanzas.
#   bash scripts/deb-src.sh [--print]     (--print: only prints them)
set -euo pipefail
print=
[[ ${1:-} == --print ]] && print=1
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

fail() {
  echo "deb-src: $*" >&2
  exit 1
}

have=$(apt-get indextargets --no-release-info 'Target-Of: deb-src' --format '$(SOURCESENTRY)') ||
  fail "apt-get indextargets failed"
[[ -z $have ]] || exit 0

# FILE:N for each entry of a Debian archive: the Nth stanza of a .sources
# file, the Nth line of a one-line file.
entries=$(apt-get indextargets 'Target-Of: deb' 'Origin: Debian' --format '$(SOURCESENTRY)') ||
  fail "apt-get indextargets failed"
[[ -n $entries ]] || fail "apt knows no Debian archive in its sources (after apt-get update?)"
declare -A wanted=()
files=()
while IFS= read -r entry; do
  [[ -v wanted[${entry%:*}] ]] || files+=("${entry%:*}")
  wanted[${entry%:*}]+=" ${entry##*:} "
done <<<"$entries"

sources='' lines=''
for f in "${files[@]}"; do
  if [[ $f == *.sources ]]; then
    # Stanzas counted as apt counts them: a paragraph of comments is none.
    sources+=$(awk -v want="${wanted[$f]}" '
      function flush() {
        if (real && index(want, " " ++n " ")) printf "%s\n", stanza
        stanza = ""; real = 0
      }
      /^[[:space:]]*$/ { flush(); next }
      !/^[[:space:]]*#/ { real = 1 }
      tolower($0) ~ /^types:/ { $0 = "Types: deb-src" }
      { stanza = stanza $0 "\n" }
      END { flush() }' "$f")$'\n\n'
  else
    lines+=$(awk -v want="${wanted[$f]}" 'index(want, " " NR " ") {
      sub(/^[[:space:]]*deb[[:space:]]+/, "deb-src "); print }' "$f")$'\n'
  fi
done

if [[ -n $print ]]; then
  printf '%s' "$lines" "$sources"
  exit 0
fi
eval "$(apt-config shell parts Dir::Etc::sourceparts/d)"
out=${parts:-/etc/apt/sources.list.d/}terkolo-deb-src
[[ -z $sources ]] || printf '%s' "$sources" | "${sudo[@]}" tee "$out.sources" >/dev/null
[[ -z $lines ]] || printf '%s' "$lines" | "${sudo[@]}" tee "$out.list" >/dev/null
echo "Added source entries for apt-get source"
"${sudo[@]}" bash "$(dirname "$0")/apt-get.sh" update -qq
