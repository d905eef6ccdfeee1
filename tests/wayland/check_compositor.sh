#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# compositor.sh with stand-ins for the compositors, which behave as the real
# ones were seen to: sway makes its IPC socket a moment after its Wayland
# socket; something KWin started goes on writing its settings after the
# kill; something that left the compositor's session cannot be ended by it.
# A passing command must stay a pass whatever the cleanup meets, a failing
# one a failure, and nothing the compositor started may outlive the script.
# shellcheck disable=SC2016,SC2013 # the stand-ins' text is theirs to expand; pids
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for program in perl dbus-run-session; do
  command -v "$program" >/dev/null || {
    echo "check_compositor.sh: skipped, needs $program"
    exit 77
  }
done

fixture=$(mktemp -d "${TMPDIR:-/tmp}/terkolo-check-compositor.XXXXXX")
# shellcheck disable=SC2317 # run by the trap
cleanup() {
  local pid
  for pid in $(cat "$fixture"/pids/* 2>/dev/null); do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$fixture"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# As root the stand-ins run as nobody: they must reach their files.
chmod 755 "$fixture"
mkdir -m 755 "$fixture/tmp"
mkdir -m 1777 "$fixture/pids"

# A Unix socket, as a compositor makes one.
socket='perl -MIO::Socket::UNIX -e "IO::Socket::UNIX->new(Local => \$ARGV[0], Listen => 1) or die \"\$ARGV[0]: \$!\""'

stand_in() { # folder, program, body
  mkdir -m 755 "$fixture/$1"
  printf '#!/bin/bash\nsocket() { %s "$1"; }\n%s\n' "$socket" "$3" >"$fixture/$1/$2"
  chmod 755 "$fixture/$1/$2"
}

stand_in sway sway '
socket "$XDG_RUNTIME_DIR/wayland-1"
sleep 1
socket "$XDG_RUNTIME_DIR/sway-ipc.$UID.$$.sock"
exec sleep 300'

# In the compositor'"'"'s session, it writes for two seconds more after the TERM.
stand_in kwin-lingers kwin_wayland "
socket \"\$XDG_RUNTIME_DIR/wayland-terkolo\"
(
  echo \$BASHPID >$fixture/pids/lingers
  trap 'end=\$((SECONDS + 2))' TERM
  end=
  while [[ -z \$end ]] || ((SECONDS < end)); do
    if [[ -n \$end ]]; then : >\"\$XDG_CONFIG_HOME/kwinrc.\$RANDOM\"; else sleep 0.05; fi
  done
) &
exec sleep 300"

# Out of the compositor's session, it writes until it is killed.
stand_in kwin-escapes kwin_wayland "
socket \"\$XDG_RUNTIME_DIR/wayland-terkolo\"
setsid bash -c '
  echo \$\$ >$fixture/pids/escapes
  while :; do : >\"\$XDG_CONFIG_HOME/kwinrc.\$RANDOM\" 2>/dev/null || mkdir \"\$XDG_CONFIG_HOME\" 2>/dev/null; done' &
exec sleep 300"

# A process that has not ended (a zombie has).
running() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ ${stat%% *} != Z ]]
}

failures=0
# name, stand-ins, compositor, command, status expected, stderr expected to match
cases=(
  "IPC socket late|sway|sway|[[ -S \$SWAYSOCK ]]|0|"
  "writes after the kill|kwin-lingers|kwin|true|0|"
  "a failing command|kwin-lingers|kwin|exit 3|3|"
  "leftover out of reach|kwin-escapes|kwin|true|0|left .*terkolo-wayland"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name bin compositor command expected message <<<"$case"
  rm -f "$fixture"/pids/*
  SECONDS=0
  status=0
  TMPDIR=$fixture/tmp TERKOLO_COMPOSITOR_BIN=$fixture/$bin \
    bash "$here/compositor.sh" "$compositor" 1920x1080 1 bash -c "$command" \
    >"$fixture/out" 2>"$fixture/err" || status=$?
  problems=()
  [[ $status -eq $expected ]] || problems+=("status $status, not $expected")
  if [[ -n $message ]]; then
    grep -Eq "$message" "$fixture/err" || problems+=("no message matching '$message'")
  fi
  if [[ -f $fixture/pids/lingers ]] && running "$(cat "$fixture/pids/lingers")"; then
    problems+=("the compositor's session outlived the script")
  fi
  # Whatever is still there is ended here, and then must have gone.
  for pid in $(cat "$fixture"/pids/* 2>/dev/null); do
    kill -KILL "$pid" 2>/dev/null || true
    while running "$pid"; do sleep 0.05; done
  done
  if [[ ! -f $fixture/pids/escapes && -n $(ls -A "$fixture/tmp") ]]; then
    problems+=("left behind: $(ls -A "$fixture/tmp")")
  fi
  rm -rf "${fixture:?}"/tmp/*
  if [[ ${#problems[@]} -eq 0 ]]; then
    echo "ok: $name ($SECONDS s)"
  else
    failures=$((failures + 1))
    echo "FAIL: $name: $(
      IFS=';'
      echo "${problems[*]}"
    )"
    sed 's/^/  | /' "$fixture/err" | tail -n 5
  fi
done
exit $((failures > 0))
