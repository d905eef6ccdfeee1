# SPDX-License-Identifier: GPL-3.0-or-later
# Helpers for running the Windows build under Wine; sourced by the Windows
# scripts.

# wine_prefix dir: makes a Wine prefix once (about 700 MB; 10 s). It counts
# as made only once wineboot has finished; a prefix whose start was
# interrupted is made again. Only prefixes this function made are removed.
wine_prefix() {
  [[ -f $1/.terkolo-complete ]] && return 0
  if [[ -e $1 ]]; then
    if [[ ! -f $1/.terkolo-made ]] && [[ -n $(ls -A "$1") ]]; then
      echo "$1 was not made by these scripts and is not a finished prefix; move it away" >&2
      return 1
    fi
    echo "Wine prefix $1: its start was interrupted; making it again" >&2
    WINEPREFIX=$1 wineserver -k 2>/dev/null || true
    rm -rf "$1"
  fi
  mkdir -p "$1" && touch "$1/.terkolo-made" &&
    WINEPREFIX=$1 wineboot --init >/dev/null 2>&1 && WINEPREFIX=$1 wineserver -w &&
    touch "$1/.terkolo-complete"
}

# fresh_wine_prefix dir: a new prefix in place of one these scripts made.
fresh_wine_prefix() {
  if [[ -e $1 && ! -f $1/.terkolo-made && -n $(ls -A "$1") ]]; then
    echo "$1 was not made by these scripts; move it away" >&2
    return 1
  fi
  [[ -e $1 ]] && { WINEPREFIX=$1 wineserver -k 2>/dev/null || true; }
  rm -rf "$1"
  wine_prefix "$1"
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
