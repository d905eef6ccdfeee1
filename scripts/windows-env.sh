# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for running the Windows build under Wine; sourced by the Windows
# scripts.

# wine_prefix dir: makes a Wine prefix once (about 700 MB; 10 s).
wine_prefix() {
  [[ -f $1/system.reg ]] && return 0
  WINEPREFIX=$1 wineboot --init >/dev/null 2>&1 && WINEPREFIX=$1 wineserver -w
}

# copy_fonts folder fonts-folder-of-a-prefix: our stand-ins for Verdana
# (with its slanted face, as Verdana has one), Arial Black and Comic Sans MS
# into a folder of their own and into the prefix, registered there as an
# installer registers fonts: GDI finds fonts by the folder alone, DirectWrite
# lists only registered ones. Needs WINEPREFIX.
copy_fonts() {
  mkdir -p "$1" "$2"
  local f reg
  reg=$(mktemp --suffix=.reg)
  printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n' >"$reg"
  for f in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf \
    /usr/share/fonts/truetype/lato/Lato-*.ttf \
    /usr/share/fonts/truetype/comic-neue/ComicNeue-*.ttf \
    /usr/share/fonts/opentype/comic-neue/ComicNeue-*.otf; do
    [[ -f $f ]] || continue
    cp -u "$f" "$1/"
    cp -u "$f" "$2/"
    f=$(basename "$f")
    printf '"%s (%s)"="%s"\n' "${f%.*}" "$([[ $f == *.otf ]] && echo OpenType || echo TrueType)" "$f" >>"$reg"
  done
  local rc=1
  ls "$1" | grep -q . && wine regedit /S "$(winepath -w "$reg")" && wineserver -w && rc=0
  rm -f "$reg"
  return $rc
}

# start_xvfb: a virtual X server on a display it finds free itself (others
# may run beside it, in other roots too), stopped when the script ends.
start_xvfb() {
  local fifo n=""
  fifo=$(mktemp -u) && mkfifo "$fifo" || return 1
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  read -r -t 20 n <"$fifo" || true
  rm -f "$fifo"
  [[ -n $n ]] || return 1
  export DISPLAY=:$n
}

# find_window title-pattern: the id of the first window whose title matches,
# waiting up to 30 s for it; fails when none comes.
find_window() {
  local id=""
  for _ in $(seq 150); do
    id=$(xdotool search --name "$1" 2>/dev/null | head -1) && [[ -n $id ]] && break
    sleep 0.2
  done
  [[ -n $id ]] && echo "$id"
}
