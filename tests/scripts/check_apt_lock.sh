#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The scripts wait for another package manager instead of failing:
# 1. while an apt-get install holds dpkg's lock, scripts/deps.sh installs a
#    package;
# 2. while an apt-get update holds the package lists' lock, scripts/deps.sh
#    (which updates first) installs one again.
# Each time the script must finish after the holder lets go, and succeed.
# First, no script calls apt-get around scripts/apt-get.sh.
# The holders are apt-get itself, stopped in its hooks while it holds the
# lock. Installs small packages that were missing and purges them at the end.
# Needs root or sudo, and the Debian mirror.
#   bash tests/scripts/check_apt_lock.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
holder_pkg=sl waiter_pkg=cowsay
hold_s=12
work=$(mktemp -d)
made=()

fail() {
  echo "check_apt_lock: $*" >&2
  for f in "$work"/*.log; do
    [[ -f $f ]] && { echo "--- $(basename "$f")"; tail -n 20 "$f"; } >&2
  done
  exit 1
}
installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]; }
cleanup() {
  [[ ${#made[@]} -eq 0 ]] ||
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive bash "$top/scripts/apt-get.sh" purge -y -qq "${made[@]}" >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Every apt-get that takes a lock goes through scripts/apt-get.sh (words in
# messages apart).
bare=$(grep -n -E '(^|[^-[:alnum:]/.])apt-get( +-[^ ]+)* +(update|install|upgrade|dist-upgrade|full-upgrade|purge|remove|autoremove)\b' \
  "$top"/scripts/*.sh "$top"/.ci/* | grep -v -E '^[^:]*/apt-get\.sh:|^[^:]+:[0-9]+: *#|"[^"]*apt-get' || true)
[[ -z $bare ]] || fail "apt-get called without scripts/apt-get.sh: $bare"

for p in "$holder_pkg" "$waiter_pkg"; do
  installed "$p" && fail "$p is installed already; this check needs it missing"
done

# start_holder NAME APT-ARGS...: apt-get that signals once it holds its lock,
# then keeps it for hold_s seconds.
start_holder() {
  local name=$1
  shift
  rm -f "$work/$name.held"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -qq "$@" >"$work/$name.log" 2>&1 &
  holder=$!
  for _ in $(seq 600); do
    [[ -f $work/$name.held ]] && return
    [[ -d /proc/$holder ]] || fail "$name: the holder ended before it held the lock"
    sleep 0.1
  done
  fail "$name: the holder never held the lock"
}
hook() { echo "touch $work/$1.held && sleep $hold_s"; }

# waits_for NAME: scripts/deps.sh installs $waiter_pkg while the holder runs.
waits_for() {
  local name=$1 status=0
  bash "$top/scripts/deps.sh" "$waiter_pkg" >"$work/$name-deps.log" 2>&1 || status=$?
  [[ -d /proc/$holder ]] && fail "$name: deps.sh ended while the lock was still held (status $status)"
  [[ $status -eq 0 ]] || fail "$name: deps.sh failed with status $status while waiting for the lock"
  installed "$waiter_pkg" || fail "$name: deps.sh succeeded but $waiter_pkg is not installed"
  wait "$holder" || fail "$name: the holder itself failed"
  echo "$name: deps.sh waited for the lock and installed $waiter_pkg"
}

made+=("$holder_pkg")
start_holder dpkg -o "DPkg::Pre-Invoke::=$(hook dpkg)" install -y "$holder_pkg"
made+=("$waiter_pkg")
waits_for dpkg

"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive bash "$top/scripts/apt-get.sh" purge -y -qq "$waiter_pkg" >/dev/null
start_holder lists -o "APT::Update::Pre-Invoke::=$(hook lists)" update
waits_for lists
