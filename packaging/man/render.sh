#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# render.sh SCDOC SOURCE PAGE: makes the roff PAGE from the scdoc SOURCE, and
# PAGE.gz beside it. Lines of roff follow .TH:
# - hyphenation off, as .TH turns it back on; it would break option and
#   variable names, and the documentation's folder, across lines. groff 1.24
#   turns it back on at every paragraph and heading unless the register HY
#   is 0 (so .nh alone lasts only to the first heading);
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
  echo .nr HY 0
  fallbacks
  sed '1,/^\.TH /d' "$3.tmp"
} > "$3"
rm "$3.tmp"
gzip -9nkf "$3"
