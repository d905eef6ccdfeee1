#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_man.sh PAGES PROGRAM VERSION DOCS: the built manual pages terkolo(6),
# English and Czech, under PAGES. groff and man show them without a warning
# (man in a UTF-8 locale and in the C locale), man-db finds their whatis line,
# they name the version and the folder DOCS where the documentation is
# installed, break no word across lines, describe every option that
# PROGRAM --help lists, and the Czech text keeps its letters.
set -euo pipefail
pages=$1
program=$2
version=$3
docs=$4

# The tools run in a UTF-8 locale whatever the caller's: under the POSIX
# locale lexgrog and groff drop every letter outside ASCII. The C locale is
# tried below on purpose.
LC_ALL=C locale -a 2>/dev/null | grep -qixE 'c\.utf-?8' || {
  echo "needs the C.UTF-8 locale"
  exit 1
}
export LC_ALL=C.UTF-8
unset LANGUAGE

fail=0
complain() { echo "$*"; fail=1; }

options=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --help |
  sed -n 's/^  \(-[a-z]\), \(--[a-z-]*\) .*/\1 \2/p')
[[ -n "$options" ]] || complain "no options found in '$program --help'"

check_page() {
  local page=$1 whatis=$2 phrase=$3
  [[ -f "$page" && -f "$page.gz" ]] || { complain "missing: $page or $page.gz"; return; }
  # -k: the source is UTF-8, read through preconv as man-db does.
  local warnings
  warnings=$(groff -k -ww -man -Tutf8 "$page" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || complain "groff on $page: $warnings"
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page.gz" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || complain "man on $page.gz: $warnings"
  # In a locale without UTF-8, man shows the Czech letters as plain ones.
  warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page.gz" 2>&1 >/dev/null)
  [[ -z "$warnings" ]] || complain "man in the C locale on $page.gz: $warnings"

  local text
  text=$(MANWIDTH=80 man -l "$page.gz")
  grep -qF "Terkolo $version" <<<"$text" || complain "$page: no 'Terkolo $version' in the footer"
  grep -qF "$phrase" <<<"$text" || complain "$page: '$phrase' not shown"
  grep -qF "$docs" <<<"$text" || complain "$page: the documentation's folder $docs not shown"
  # Hyphenation stays off: no word, option or folder is broken at a line's end.
  local broken
  broken=$(grep -n -- '‐$' <<<"$text" || true)
  [[ -z "$broken" ]] || complain "$page: words broken across lines: $broken"
  local option
  for option in $options; do
    grep -qE -- "(^|[^-])$option([^a-z-]|$)" <<<"$text" || complain "$page: option $option not described"
  done
  lexgrog "$page" | grep -qF -- "\"$whatis\"" || complain "$page: whatis is $(lexgrog "$page")"
}

check_page "$pages/man6/terkolo.6" \
  "terkolo - keep the score of a game of darts played on a real board" "EXIT STATUS"
check_page "$pages/cs/man6/terkolo.6" \
  "terkolo - počítání výsledků při hře šipek na skutečném terči" "NÁVRATOVÁ HODNOTA"
[[ $fail -eq 0 ]] && echo "manual pages OK"
exit $fail
