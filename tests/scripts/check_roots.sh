#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The clean Debian root of scripts/in-debian.sh, shared and stopped:
# 1. two runs started together on a root not made yet: one makes it, the
#    other says it waits for it; both run their command;
# 2. a run stopped as by Ctrl-C while it brings the root up to date;
# 3. a run killed outright (KILL of its whole process group) while dpkg
#    installs in the root.
# After 2 and 3 the next run says it repairs the root, and apt works in it.
# Works in a root of its own (TERKOLO_DEBIAN_ROOT=check), removed at the end.
# Needs root or sudo, and the network.
#   bash tests/scripts/check_roots.sh [12|13|testing]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
release=${1:-13}
case $release in
12) codename=bookworm ;;
13) codename=trixie ;;
testing | forky) release=testing codename=testing ;;
*) echo "usage: check_roots.sh [12|13|testing]" >&2 && exit 2 ;;
esac
export TERKOLO_DEBIAN_ROOT=check
export TERKOLO_CACHE=${TERKOLO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/terkolo}
root=$TERKOLO_CACHE/debian/$codename-check
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
logs=$(mktemp -d)

fail() {
  echo "check_roots: $*" >&2
  for f in "$logs"/*; do
    [[ -f $f ]] && { echo "--- $(basename "$f")"; tail -n 20 "$f"; } >&2
  done
  exit 1
}
in_debian() { bash "$top/scripts/in-debian.sh" "$release" "$@"; }
# The root's name is this check's own: whatever holds it was made here.
remove_root() { "${sudo[@]}" rm -rf --one-file-system "$root" "$root.new"; }
cleanup() {
  remove_root
  rm -rf "$logs"
}
trap cleanup EXIT

# The processes in the root are told by their root folder; builtins only, so
# a look at every process stays quick on a busy machine.
# in_root_now [NAME]: prints the pid of a process in the root (called NAME).
in_root_now() {
  "${sudo[@]}" bash -c 'for p in /proc/[0-9]*; do
      [[ $p/root -ef $1 ]] || continue
      if [[ -n $2 ]]; then read -r comm <"$p/comm" 2>/dev/null && [[ $comm == "$2" ]] || continue; fi
      echo "${p#/proc/}"; exit 0
    done; exit 1' in_root_now "$root" "${1:-}"
}
# Waits until no process runs in the root any more (its namespace is gone).
settled() {
  local _
  for _ in $(seq 300); do
    in_root_now >/dev/null || return 0
    sleep 0.1
  done
  return 1
}
# Starts a run in a process group of its own; its pid (= the group's).
start() {
  local name=$1
  shift
  # A job started with & ignores SIGINT, and bash could not trap it then:
  # the run gets the signals' usual handling back, as in a terminal.
  setsid env --default-signal=INT,TERM,HUP bash "$top/scripts/in-debian.sh" "$release" "$@" \
    >"$logs/$name" 2>&1 </dev/null &
  started=$!
}
# stop_when NAME SIGNAL [ARGUMENT]: as soon as a process called NAME (with
# ARGUMENT on its command line) runs in the root, the started run's whole
# group gets SIGNAL. Watched by one process as root, so the signal follows
# at once.
stop_when() {
  "${sudo[@]}" bash -c 'for _ in $(seq 6000); do
      for p in /proc/[0-9]*; do
        [[ $p/root -ef $2 ]] || continue
        read -r comm <"$p/comm" 2>/dev/null || continue
        [[ $comm == "$1" ]] || continue
        if [[ -n $5 ]]; then
          mapfile -d "" args <"$p/cmdline" 2>/dev/null || continue
          [[ " ${args[*]} " == *" $5 "* ]] || continue
        fi
        # Once the process has written there (a path in the root), if given.
        [[ -z $6 || -n $(ls -A "$2/$6" 2>/dev/null) ]] || continue
        kill "-$3" -- "-$4"
        exit 0
      done
      sleep 0.01
    done; exit 1' stop_when "$1" "$root" "$2" "$started" "${3:-}" "${4:-}" || fail "no $1 ${3:-}ran in the root"
  wait "$started" 2>/dev/null || true
  settled || fail "processes still run in the root after it was stopped"
}

echo "== two runs at once on a root not made yet"
remove_root
start first sh -c 'echo command ran'
first=$started
start second sh -c 'echo command ran'
second=$started
wait "$first" || fail "the first run failed"
wait "$second" || fail "the second run failed"
grep -q '^command ran$' "$logs/first" && grep -q '^command ran$' "$logs/second" ||
  fail "a run did not run its command"
made=$(cat "$logs/first" "$logs/second" | grep -c '^Making a Debian' || true)
[[ $made -eq 1 ]] || fail "the root was made $made times"
grep -h 'another run is making it; waiting' "$logs/first" "$logs/second" ||
  fail "the run that did not make the root did not say it waited"

echo "== a run stopped by Ctrl-C while it brings the root up to date"
start update true
stop_when apt-get INT
grep -q '^command ran$' "$logs/update" && fail "the run was not stopped"
"${sudo[@]}" test -f "$root/.terkolo-updating" || fail "the stopped update left no trace for the next run"
in_debian sh -c 'echo command ran' >"$logs/after-update" 2>&1 || fail "the next run failed"
grep -h 'repairing it' "$logs/after-update" || fail "the next run did not say it repaired the root"

echo "== a run killed outright while dpkg installs in the root"
broken=0
for attempt in 1 2 3; do
  start install sudo apt-get install -y -q --reinstall -o Dpkg::Use-Pty=0 git perl-base
  # Killed once dpkg has begun to record what it changes: before that, a
  # kill on a fast machine leaves nothing half-way.
  stop_when dpkg KILL --unpack var/lib/dpkg/updates
  if [[ -n $("${sudo[@]}" ls -A "$root/var/lib/dpkg/updates") ]] ||
    [[ -n $("${sudo[@]}" chroot "$root" dpkg --audit 2>/dev/null) ]]; then
    broken=1
    break
  fi
  echo "attempt $attempt: the kill left dpkg whole; again"
done
[[ $broken -eq 1 ]] || fail "no kill caught dpkg half-way; nothing was tried"
in_debian sudo apt-get install -y -q --reinstall -o Dpkg::Use-Pty=0 git >"$logs/after-kill" 2>&1 ||
  fail "the next run could not install in the root"
grep -h 'repairing it' "$logs/after-kill" || fail "the next run did not say it repaired the root"
in_debian sh -c '[ -z "$(dpkg --audit)" ]' || fail "dpkg still finds the root broken"
echo "check_roots: shared, stopped and killed runs all left a root the next run could use"
