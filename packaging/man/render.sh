#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# render.sh SCDOC SOURCE PAGE: makes the roff PAGE from the scdoc SOURCE, and
# PAGE.gz beside it. Hyphenation is turned off after .TH, which turns it back
# on: it would break option and variable names across lines.
set -eu
"$1" < "$2" > "$3.tmp"
sed '/^\.TH /a .nh' "$3.tmp" > "$3"
rm "$3.tmp"
gzip -9nkf "$3"
