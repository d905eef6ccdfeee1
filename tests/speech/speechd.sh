#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as the only client of a speech-dispatcher started here for
# it, speaking Czech through the espeak-ng module into an ALSA device of the
# tests' own that takes the sound at the pace of a sound card and drops it:
# a sentence lasts as long as it would in the room (so one being said can be
# cut), and nothing is heard. No sound server or device of the machine's is
# used.
#   speechd.sh command…
# TERKOLO_ALSA_SINK may name that device as a build made it
# (libasound_module_pcm_terkolo.so); otherwise it is built here.
# The command finds the server through SPEECHD_ADDRESS, and the server's log
# in TERKOLO_SPEECHD_LOG: at level 5 it records the text of each message as
# it arrives ("Queueing message |…|"), as it is handed to the module to be
# spoken ("Command sent to output module: |<speak>…</speak>|"), and each
# cancel, stop and end. Everything made lives in one temporary folder,
# removed with the servers when the command ends; the servers end with this
# script however it ends.
set -euo pipefail

if ! command -v speech-dispatcher >/dev/null; then
  echo "speechd.sh: speech-dispatcher is not installed (bash scripts/test.sh installs it)" >&2
  exit 1
fi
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

sink=${TERKOLO_ALSA_SINK:-}
if [[ -n $sink && ! -f $sink ]]; then
  echo "speechd.sh: TERKOLO_ALSA_SINK=$sink: no such ALSA plugin" >&2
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
  # The process as well as its session: one just started may not have made
  # its session yet.
  for pid in "${servers[@]}"; do
    kill -TERM -- "-$pid" "$pid" 2>/dev/null
  done
  for pid in "${servers[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL -- "-$pid" "$pid" 2>/dev/null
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

# The sink: an ALSA device of the tests' own (clocked_sink.cpp), as the
# build made it or, run by hand, made here.
if [[ -z $sink ]]; then
  sink=$dir/libasound_module_pcm_terkolo.so
  if ! c++ -std=c++20 -O2 -fPIC -shared -o "$sink" \
    "$(dirname "${BASH_SOURCE[0]}")/clocked_sink.cpp" -lasound >"$dir/sink.log" 2>&1; then
    echo "speechd.sh: the tests' ALSA device did not build (it needs libasound2-dev):" >&2
    cat "$dir/sink.log" >&2
    exit 1
  fi
fi
cat >"$dir/.asoundrc" <<EOF
pcm_type.terkolo { lib "$sink" }
pcm.terkolo { type terkolo }
EOF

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
AudioOutputMethod "alsa"
AudioALSADevice "terkolo"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "cs"
EOF
# The module's settings are its defaults.
: >"$dir/speechd/modules/espeak-ng.conf"
# -t 0: it stays while the command connects and disconnects as it likes.
start "$dir/speechd.out" env ESPEAK_DATA_PATH="$dir/espeak" \
  speech-dispatcher -s -t 0 -C "$dir/speechd"
wait_for_socket speech-dispatcher "$dir/speechd.sock" "${servers[0]}" "$dir/speechd.out"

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
  tail -n 20 "$dir/speechd.out" >&2 || true
fi
exit "$status"
