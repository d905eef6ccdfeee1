#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a client of a Wayland compositor started here, headless,
# drawing in software, with one output of WIDTHxHEIGHT device pixels at SCALE:
#   compositor.sh sway|mutter|kwin WIDTHxHEIGHT SCALE command…
# The command finds the compositor through WAYLAND_DISPLAY (a full path) and
# XDG_RUNTIME_DIR, its desktop in XDG_CURRENT_DESKTOP, its name in
# TERKOLO_COMPOSITOR and the output in TERKOLO_OUTPUT and
# TERKOLO_OUTPUT_SCALE; under sway also SWAYSOCK. Compositors refuse to run as
# root, or should not, so as root they run as nobody. Everything made lives
# in one temporary folder, removed with the compositor when the command ends.
# TERKOLO_COMPOSITOR_BIN names the folder of the compositors' programs
# (/usr/bin), for the check of this script with stand-ins.
# TERKOLO_SECOND_OUTPUT="WIDTHxHEIGHT SCALE" adds a second output, right of
# the first (the command finds it in TERKOLO_SECOND_OUTPUT too).
set -euo pipefail

name=$1 size=$2 scale=$3
shift 3
width=${size%x*} height=${size#*x}
read -r size2 scale2 <<<"${TERKOLO_SECOND_OUTPUT:-}"
width2=${size2%x*} height2=${size2#*x}
outputs=1
[[ -n $size2 ]] && outputs=2
# The second output's place: the first one's width in logical pixels.
right=$(awk -v w="$width" -v s="$scale" 'BEGIN { printf "%d", w / s }')
bin=${TERKOLO_COMPOSITOR_BIN:-/usr/bin}

dir=$(mktemp -d "${TMPDIR:-/tmp}/terkolo-wayland.XXXXXX")
as=()
if [[ $(id -u) -eq 0 ]]; then
  as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
compositor=

# The processes of the compositor's session (its id is the pid of what run
# started), read from /proc: zombies, already ended, apart.
# shellcheck disable=SC2317 # run by the trap
members() {
  local file stat fields
  for file in /proc/[0-9]*/stat; do
    { read -r stat <"$file"; } 2>/dev/null || continue
    read -ra fields <<<"${stat##*) }"
    [[ ${fields[0]} != Z && ${fields[3]} == "$compositor" ]] && echo "${stat%% *}"
  done
}

# Ends everything the compositor started, then removes the folder. What it
# started may still write there after the kill (KWin's settings), so each
# process of its session is waited for, and the removal tried again. A
# folder that still cannot go is reported, never made the test's status.
# shellcheck disable=SC2317 # run by the trap
cleanup() {
  set +e
  if [[ -n $compositor ]]; then
    local left signal
    for signal in TERM KILL; do
      left=$(members)
      [[ -z $left ]] && break
      # shellcheck disable=SC2086 # pids
      kill -"$signal" -- "-$compositor" $left 2>/dev/null
      for _ in $(seq 100); do
        [[ -z $(members) ]] && break
        sleep 0.1
      done
    done
    wait "$compositor" 2>/dev/null
    left=$(members)
    [[ -z $left ]] || echo "compositor.sh: still running after KILL: $left" >&2
  fi
  local error
  for _ in $(seq 30); do
    error=$(rm -rf "$dir" 2>&1) && return 0
    sleep 0.1
  done
  echo "compositor.sh: left $dir: ${error%%$'\n'*}" >&2
  return 0
}
trap cleanup EXIT
trap 'exit 130' INT TERM

run() {
  # What was written for it is its own, to change as it likes.
  [[ ${#as[@]} -eq 0 ]] || chown -R nobody: "$dir"
  # A session of its own, so that everything it starts ends with it.
  setsid "${as[@]}" env -i PATH=/usr/bin:/bin HOME="$dir" XDG_RUNTIME_DIR="$dir" \
    XDG_CONFIG_HOME="$dir/config" LANG=C.UTF-8 "$@" >"$dir/log" 2>&1 &
  compositor=$!
}

socket=wayland-terkolo
# The desktop each is the compositor of: Qt chooses its title bar by it.
desktop=
case $name in
  sway)
    desktop=sway
    printf '%s\n' 'xwayland disable' \
      "output HEADLESS-1 resolution ${width}x$height position 0,0 scale $scale" >"$dir/sway.conf"
    [[ $outputs -eq 1 ]] ||
      echo "output HEADLESS-2 resolution $size2 position $right,0 scale $scale2" >>"$dir/sway.conf"
    run env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
      WLR_HEADLESS_OUTPUTS=$outputs "$bin/sway" -c "$dir/sway.conf"
    socket=wayland-1
    ;;
  mutter)
    desktop=GNOME
    # The virtual monitor's scale, as GNOME's display settings store it.
    mkdir -p "$dir/config"
    monitor() { # connector x scale width height primary
      cat <<EOF
<logicalmonitor>
  <x>$2</x><y>0</y><scale>$3</scale><primary>$6</primary>
  <monitor><monitorspec><connector>$1</connector><vendor>MetaVendor</vendor>
    <product>MetaVirtualMonitor</product><serial>0x0${1#Meta-}</serial></monitorspec>
    <mode><width>$4</width><height>$5</height><rate>60.000</rate></mode></monitor>
</logicalmonitor>
EOF
    }
    virtual=(--virtual-monitor "${width}x$height")
    {
      echo '<monitors version="2"><configuration>'
      monitor Meta-0 0 "$scale" "$width" "$height" yes
      if [[ $outputs -eq 2 ]]; then
        monitor Meta-1 "$right" "$scale2" "$width2" "$height2" no
        virtual+=(--virtual-monitor "$size2")
      fi
      echo '</configuration></monitors>'
    } >"$dir/config/monitors.xml"
    # A scale that is not whole needs an experimental feature of mutter's,
    # turned on in its settings (kept in a file here), as GNOME users turn it
    # on; whole scales are tested as GNOME has them by default.
    if [[ $scale$scale2 == *.* ]]; then
      mkdir -p "$dir/config/glib-2.0/settings"
      printf '%s\n' '[org/gnome/mutter]' "experimental-features=['scale-monitor-framebuffer']" \
        >"$dir/config/glib-2.0/settings/keyfile"
    fi
    run env GSETTINGS_BACKEND=keyfile dbus-run-session -- "$bin/mutter" --wayland --no-x11 --headless \
      "${virtual[@]}" --wayland-display="$socket"
    ;;
  kwin)
    desktop=KDE
    # Its file capabilities stop it where they cannot be granted, as in a
    # container; a copy without them runs anywhere.
    cp "$bin/kwin_wayland" "$dir/kwin_wayland"
    # KWin 6 takes an output's scale from its stored output settings, made up
    # at 1 for an output of no physical size such as the virtual one, whatever
    # --scale says (which only KWin 5 heeds). So the settings are stored
    # first, as Plasma's display settings store them.
    mkdir -p "$dir/config"
    # Its virtual outputs are all of one size: a second one is the first's twin.
    if [[ $outputs -eq 1 ]]; then
      cat >"$dir/config/kwinoutputconfig.json" <<EOF
[{"name": "outputs", "data": [{"connectorName": "Virtual-0", "scale": $scale,
  "mode": {"width": $width, "height": $height, "refreshRate": 60000}}]},
 {"name": "setups", "data": [{"lidClosed": false, "outputs": [{"enabled": true,
  "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}]}]}]
EOF
    else
      cat >"$dir/config/kwinoutputconfig.json" <<EOF
[{"name": "outputs", "data": [{"connectorName": "Virtual-0", "scale": $scale,
  "mode": {"width": $width, "height": $height, "refreshRate": 60000}},
  {"connectorName": "Virtual-1", "scale": $scale,
  "mode": {"width": $width, "height": $height, "refreshRate": 60000}}]},
 {"name": "setups", "data": [{"lidClosed": false, "outputs": [{"enabled": true,
  "outputIndex": 0, "position": {"x": 0, "y": 0}, "priority": 0}, {"enabled": true,
  "outputIndex": 1, "position": {"x": $right, "y": 0}, "priority": 1}]}]}]
EOF
    fi
    # It takes the output's size in logical pixels.
    logical=$(awk -v w="$width" -v h="$height" -v s="$scale" \
      'BEGIN { printf "--width %d --height %d", w / s, h / s }')
    # shellcheck disable=SC2086 # two options and their values
    run dbus-run-session -- "$dir/kwin_wayland" --virtual $logical --scale "$scale" \
      --output-count "$outputs" \
      --socket "$socket" --no-lockscreen --no-global-shortcuts --no-kactivities
    ;;
  *)
    echo "compositor.sh: unknown compositor $name" >&2
    exit 2
    ;;
esac

# Its Wayland socket; under sway also its IPC socket, which swaymsg needs
# and sway makes a moment after the other: sway-ipc.UID.PID.sock.
ipc() {
  local path
  for path in "$dir"/sway-ipc.*.sock; do [[ -S $path ]] && echo "$path" && return 0; done
  return 1
}
made() { [[ -S $dir/$socket ]] && { [[ $name != sway ]] || ipc >/dev/null; }; }
for _ in $(seq 300); do
  made && break
  if ! kill -0 "$compositor" 2>/dev/null; then
    echo "compositor.sh: $name ended before it took clients:" >&2
    cat "$dir/log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! made; then
  echo "compositor.sh: $name made not all its sockets within 30 s:" >&2
  cat "$dir/log" >&2
  exit 1
fi

# As in the desktop's session, a runtime folder of the client's own: GTK,
# which Qt's GNOME theme loads, will not start without one.
mkdir -m 700 "$dir/client"
export WAYLAND_DISPLAY=$dir/$socket TERKOLO_COMPOSITOR=$name QT_QPA_PLATFORM=wayland \
  TERKOLO_OUTPUT=$size TERKOLO_OUTPUT_SCALE=$scale TERKOLO_OUTPUTS=$outputs \
  XDG_CURRENT_DESKTOP=$desktop \
  XDG_RUNTIME_DIR=$dir/client
unset DISPLAY
if [[ $name == sway ]]; then
  SWAYSOCK=$(ipc)
  export SWAYSOCK
fi
status=0
"$@" || status=$?
if [[ $status -ne 0 ]]; then
  echo "compositor.sh: $name's log:" >&2
  tail -n 40 "$dir/log" >&2
fi
exit "$status"
