#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# render.sh SCDOC SOURCE PAGE: makes the roff PAGE from the scdoc SOURCE, and
# PAGE.gz beside it. Two lines of roff follow .TH:
# - hyphenation off, as .TH turns it back on; it would break option and
#   variable names across lines;
# - ASCII stand-ins for the Czech letters, used only by an output device that
#   lacks them (man in a locale without UTF-8), which would warn of each.
set -eu

fallbacks() {
  set -- á a č c ď d é e ě e í i ň n ó o ř r š s ť t ú u ů u ý y ž z \
    Á A Č C Ď D É E Ě E Í I Ň N Ó O Ř R Š S Ť T Ú U Ů U Ý Y Ž Z
  while [ $# -gt 0 ]; do
    printf '.fchar %s %s\n' "$1" "$2"
    shift 2
  done
}

"$1" < "$2" > "$3.tmp"
{
  sed -n '1,/^\.TH /p' "$3.tmp"
  echo .nh
  fallbacks
  sed '1,/^\.TH /d' "$3.tmp"
} > "$3"
rm "$3.tmp"
gzip -9nkf "$3"
