#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as the only client of a speech-dispatcher started here for
# it, speaking Czech through the espeak-ng module into a PulseAudio server of
# its own whose only sink is a null sink: speech takes as long as it would
# on a loudspeaker, and nothing is heard.
#   speechd.sh command…
# The command finds the server through SPEECHD_ADDRESS, and the server's log
# in TERKOLO_SPEECHD_LOG: at level 5 it records the text of each message as
# it arrives ("Queueing message |…|"), as it is handed to the module to be
# spoken ("Command sent to output module: |<speak>…</speak>|"), and each
# cancel, stop and end. Everything made lives in one temporary folder,
# removed with the servers when the command ends; the servers end with this
# script however it ends.
set -euo pipefail

for program in speech-dispatcher pulseaudio; do
  if ! command -v "$program" >/dev/null; then
    echo "speechd.sh: $program is not installed (bash scripts/test.sh installs it)" >&2
    exit 1
  fi
done
module=
for candidate in /usr/lib/speech-dispatcher-modules/sd_espeak-ng \
  /usr/lib/*/speech-dispatcher-modules/sd_espeak-ng; do
  [[ -x $candidate ]] && module=$candidate
done
if [[ -z $module ]]; then
  echo "speechd.sh: speech-dispatcher's espeak-ng module is not installed" \
    "(speech-dispatcher-espeak-ng)" >&2
  exit 1
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/terkolo-speech.XXXXXX")
servers=()
command=
# shellcheck disable=SC2317 # run by the trap
cleanup() {
  local status=$?
  # Nothing here may change what the command's status was.
  set +e
  if [[ -n $command ]]; then
    kill -TERM "$command" 2>/dev/null
    wait "$command" 2>/dev/null
  fi
  for pid in "${servers[@]}"; do
    kill -TERM -- "-$pid" 2>/dev/null
  done
  for pid in "${servers[@]}"; do
    wait "$pid" 2>/dev/null
  done
  rm -rf "$dir" 2>/dev/null
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A socket's path has at most 107 bytes.
if [[ ${#dir} -gt 80 ]]; then
  echo "speechd.sh: $dir is too long a path for the servers' sockets; set TMPDIR shorter" >&2
  exit 1
fi

# Each server in a session of its own, so that what it starts ends with it,
# and told to end should this script be killed outright.
start() {
  local log=$1
  shift
  setsid setpriv --pdeathsig TERM env -i PATH=/usr/bin:/bin HOME="$dir" \
    XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
    LANG=C.UTF-8 "$@" >"$log" 2>&1 &
  servers+=("$!")
}

wait_for_socket() {
  local name=$1 socket=$2 pid=$3 log=$4
  for _ in $(seq 300); do
    [[ -S $socket ]] && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "speechd.sh: $name ended before it took clients:" >&2
      tail -n 40 "$log" >&2
      exit 1
    fi
    sleep 0.1
  done
  echo "speechd.sh: $name made no socket within 30 s:" >&2
  tail -n 40 "$log" >&2
  exit 1
}

mkdir -m 700 "$dir/run" "$dir/config" "$dir/cache" "$dir/speechd" "$dir/speechd/modules" \
  "$dir/log"

# The null sink runs on PulseAudio's clock, so a sentence being spoken can
# be cut by the next one. No shared memory, no D-Bus, no real-time threads:
# nothing of the desktop's is needed or touched.
start "$dir/pulse.log" pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 \
  --disable-shm=yes --realtime=no --high-priority=no --system=no --log-target=stderr \
  -L "module-null-sink sink_name=silence" \
  -L "module-native-protocol-unix socket=$dir/pulse.sock auth-anonymous=1"
wait_for_socket PulseAudio "$dir/pulse.sock" "${servers[0]}" "$dir/pulse.log"

# Of espeak-ng's languages only Czech, and English, its own default: Qt
# lists every voice when it connects, and espeak-ng's hundred languages, each
# with each of its hundred variants, take it seconds (far longer under
# AddressSanitizer), where one language takes a moment.
data=
for candidate in /usr/lib/*/espeak-ng-data /usr/share/espeak-ng-data; do
  [[ -f $candidate/phontab ]] && data=$candidate
done
if [[ -z $data ]]; then
  echo "speechd.sh: espeak-ng's data is not installed (espeak-ng-data)" >&2
  exit 1
fi
voices=$dir/espeak/espeak-ng-data
mkdir -p "$voices/lang/zlw" "$voices/lang/gmw"
for file in "$data"/*; do
  case ${file##*/} in
  lang | *_dict) ;;
  *) ln -s "$file" "$voices/" ;;
  esac
done
ln -s "$data/cs_dict" "$data/en_dict" "$voices/"
ln -s "$data/lang/zlw/cs" "$voices/lang/zlw/"
ln -s "$data/lang/gmw/en" "$voices/lang/gmw/"

cat >"$dir/speechd/speechd.conf" <<EOF
CommunicationMethod "unix_socket"
SocketPath "$dir/speechd.sock"
LogLevel 5
LogDir "$dir/log"
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "cs"
EOF
# The module's settings are its defaults.
: >"$dir/speechd/modules/espeak-ng.conf"
# -t 0: it stays while the command connects and disconnects as it likes.
start "$dir/speechd.out" env PULSE_SERVER="unix:$dir/pulse.sock" ESPEAK_DATA_PATH="$dir/espeak" \
  speech-dispatcher -s -t 0 -C "$dir/speechd"
wait_for_socket speech-dispatcher "$dir/speechd.sock" "${servers[1]}" "$dir/speechd.out"

# As in a desktop session, a runtime folder of the command's own.
mkdir -m 700 "$dir/client"
export XDG_RUNTIME_DIR=$dir/client
export SPEECHD_ADDRESS=unix_socket:$dir/speechd.sock
export TERKOLO_SPEECHD_LOG=$dir/log/speech-dispatcher.log
# In the background, so that a signal to this script ends it at once.
status=0
"$@" &
command=$!
wait "$command" || status=$?
command=
if [[ $status -ne 0 ]]; then
  echo "speechd.sh: what speech-dispatcher logged of the messages:" >&2
  grep -a -E 'Queueing message|Command sent to output module: \|<speak>|Cancel received|got (end|stopped)|ERROR|rror' \
    "$TERKOLO_SPEECHD_LOG" | tail -n 60 >&2 || true
  echo "speechd.sh: PulseAudio's log:" >&2
  tail -n 20 "$dir/pulse.log" >&2 || true
fi
exit "$status"
