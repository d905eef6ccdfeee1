#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Counts with callgrind the instructions each start-up program runs on the way
# to its first frame (exact and repeatable, however loaded the machine is), in
# parts: the process and Qt starting, building the window, showing it, and the
# event loop up to the first frame painted; and, across them, fontconfig's
# start and loading the font faces. The quit after the first frame is counted
# apart.
#
# bench/profile_start.sh BIN_DIR   (the bench folder of a build made with
# -DTERKOLO_BUILD_BENCH=ON). The platform is QT_QPA_PLATFORM (default offscreen).
set -euo pipefail
bin=${1:?usage: profile_start.sh BIN_DIR}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Inclusive instructions, in the first part, of the functions named as
# callgrind_annotate spells them and separated by ";", or of a callee as called
# by a caller ("callee<caller"); one number a line, in the order asked.
costs() {
  callgrind_annotate --inclusive=yes --tree=caller --threshold=100 "$1" 2>/dev/null |
    awk -v asked="$2" '
      function name(line) { sub(/^[^:]*:/, "", line); sub(/ (\([0-9]+x\) )?\[.*$/, "", line); return line }
      BEGIN { n = split(asked, want, ";") }
      /^ *[0-9,]+ .* [<*] / {
        value = $1; gsub(/,/, "", value); value += 0
        if ($0 ~ /%\)  < /) { callers[name($0)] = value; next }
        # Code inlined from headers is listed again under the header; keep the largest.
        fn = name($0)
        if (value > total[fn]) total[fn] = value
        for (c in callers) if (callers[c] > from[fn "<" c]) from[fn "<" c] = callers[c]
        delete callers
      }
      /^$/ { delete callers }
      END { for (i = 1; i <= n; i++) print (want[i] ~ /</ ? from[want[i]] : total[want[i]]) + 0 }'
}

mega() { awk -v n="$1" 'BEGIN { printf "%.1f M", n / 1e6 }'; }

echo "| program | to first frame | process and Qt start | window built | shown | event loop to first frame | of these: fontconfig start | font faces | after the first frame |"
echo "|---|---|---|---|---|---|---|---|---|"
for program in terkolo label empty; do
  out=$work/$program
  valgrind --tool=callgrind --child-silent-after-fork=yes --callgrind-out-file="$out" \
    --dump-before='QCoreApplication::quit()' "$bin/bench_start_$program" >/dev/null 2>&1
  first=$(sed -n 's/^summary: //p' "$out.1")
  ensure="QFontDatabasePrivate::ensureFontDatabase()"
  find="QFontDatabasePrivate::findFont(QFontDef const&, int, bool)"
  read -r -d '' built shown loop fontconfig find nested < <(costs "$out.1" \
    "TMain::TMain(QWidget*);QWidget::show();QApplication::exec();$ensure;$find;$ensure<$find") ||
    true
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$program" "$(mega "$first")" \
    "$(mega $((first - built - shown - loop)))" "$( ((built)) && mega "$built" || echo -)" \
    "$(mega "$shown")" \
    "$(mega "$loop")" "$(mega "$fontconfig")" "$(mega $((find - nested)))" \
    "$(mega "$(sed -n 's/^summary: //p' "$out")")"
done
