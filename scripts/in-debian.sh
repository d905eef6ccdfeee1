#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a clean Debian root of the given release:
#   bash scripts/in-debian.sh 13 bash scripts/test.sh
#   bash scripts/in-debian.sh 12 ...        (bookworm works as well)
#   bash scripts/in-debian.sh testing ...   (forky, as long as it is testing)
# The root is made once with mmdebstrap from the Debian mirror this machine's
# apt already uses, kept in a cache outside the checkout
# (TERKOLO_CACHE/debian/<codename>, TERKOLO_CACHE defaulting to
# ~/.cache/terkolo), and brought up to date each time it is reused. The
# testing root is named after the suite, not the codename, and follows it:
# each reuse takes it wholly to what testing is that day (full-upgrade).
# The checkout is bound into the root at its own path and the command runs
# there; builds made with scripts/test.sh and scripts/run.sh go to
# build-debian<release>/ unless BUILD_DIR says otherwise, so they never mix
# with the machine's own build. TERKOLO_CACHE is bound too, so caches kept
# there (Qt for Windows) outlive the root.
# Everything is mounted in a mount namespace of its own, so the mounts go
# away with the command whatever way it ends; processes it leaves behind are
# ended with it. Needs root (it asks sudo otherwise); the command runs as the
# user who called the script, who may use sudo inside without a password.
set -euo pipefail

fail() {
  echo "in-debian: $*" >&2
  exit 1
}
usage() { fail "usage: bash scripts/in-debian.sh 12|13|testing COMMAND [ARGUMENT...]"; }

[[ $# -ge 2 ]] || usage
# upgrade: how a reused root is brought up to date. A stable release only
# gets fixes; testing moves on, packages come and go with transitions.
upgrade=upgrade
case $1 in
12 | bookworm) release=12 codename=bookworm ;;
13 | trixie) release=13 codename=trixie ;;
testing | forky) release=testing codename=testing upgrade=full-upgrade ;;
*) usage ;;
esac
shift
if [[ $release == testing ]]; then
  name="Debian testing"
else
  name="Debian $release ($codename)"
fi

source "$(dirname "$0")/caller.sh"
as_sudo_caller "$0" "$release" "$@"

mapfile -t passed < <(passed_env)

if [[ $(id -u) -ne 0 ]]; then
  # The cache is made as the caller, so it stays theirs; only the roots in
  # it belong to root.
  cache=${TERKOLO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/terkolo}
  mkdir -p "$cache/debian" || fail "cannot make the cache folder $cache/debian"
  exec sudo -- env "${passed[@]}" TERKOLO_CALLER="$(id -u):$(id -g)" TERKOLO_CACHE="$cache" \
    TERM="${TERM:-dumb}" bash "$0" "$release" "$@"
fi
caller=${TERKOLO_CALLER:-0:0}
cache=${TERKOLO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/terkolo}
top=$(cd "$(dirname "$0")/.." && pwd)
# The command starts where it was asked for when that lies in the checkout.
here=$PWD
[[ $here == "$top" || $here == "$top"/* ]] || here=$top

# The mirrors this machine's apt takes its own release from serve the other
# releases too. apt may not have read their Release files yet (lists
# cleaned away): then once more after an update.
host_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[[ -n $host_codename ]] || fail "this machine's Debian release is unknown (/etc/os-release)"
mirror() { bash "$top/scripts/debian-mirror.sh" "$1"; }
if ! archive=$(mirror "$host_codename" 2>/dev/null); then
  echo "Reading apt's package lists to find the Debian mirror"
  DEBIAN_FRONTEND=noninteractive bash "$top/scripts/apt-get.sh" update -qq || true
  archive=$(mirror "$host_codename") || fail "no Debian mirror for $host_codename in this machine's apt sources"
fi
security=$(mirror "$host_codename-security") ||
  echo "in-debian: no Debian security mirror in this machine's apt sources: the root goes without" >&2

# Everything run as root here, on this machine and in the root, sees only
# this environment: maintainer scripts get no secrets of the caller's.
clean_env=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
for v in "${passed[@]}"; do
  [[ $v == *_proxy=* || $v == *_PROXY=* ]] && clean_env+=("$v")
done
as_root() { env -i "${clean_env[@]}" "$@"; }

command -v mmdebstrap >/dev/null || {
  echo "Installing mmdebstrap"
  as_root DEBIAN_FRONTEND=noninteractive bash "$top/scripts/apt-get.sh" update -qq
  as_root DEBIAN_FRONTEND=noninteractive bash "$top/scripts/apt-get.sh" install -y -qq \
    --no-install-recommends mmdebstrap >/dev/null
}

# TERKOLO_DEBIAN_ROOT names a root of its own beside the usual one, for
# work that wants a root apart (debian/<codename>-<name>). The folder of
# roots carries a marker: only roots in a folder made here are ever removed.
roots=$cache/debian
root=$roots/$codename${TERKOLO_DEBIAN_ROOT:+-$TERKOLO_DEBIAN_ROOT}
mkdir -p "$roots"
if [[ ! -f $roots/.terkolo-made ]]; then
  # Roots made before the folder had a marker are whole ones (.terkolo-ready);
  # anything else named like a root was not made here.
  if [[ -n $(find "$roots" -mindepth 1 -maxdepth 1 \( -name 'bookworm*' -o -name 'trixie*' \
    -o -name 'testing*' \) \
    ! -name '*.lock' ! -exec test -f '{}/.terkolo-ready' \; -print -quit) ]]; then
    fail "$roots holds what these scripts did not make; move it away or set TERKOLO_CACHE"
  fi
  touch "$roots/.terkolo-made"
fi
exec 9>>"$root.lock"
[[ $caller == 0:0 ]] || chown "$caller" "$roots" "$roots/.terkolo-made" "$root.lock" 2>/dev/null || true

# The pids of a process's children, from /proc (no tools needed).
children_of() {
  local f
  if [[ -r /proc/$1/task/$1/children ]]; then
    cat "/proc/$1/task/$1/children"
    return
  fi
  for f in /proc/[0-9]*/stat; do
    read -r -a fields <"$f" 2>/dev/null || continue
    [[ ${fields[3]} == "$1" ]] && echo "${fields[0]}"
  done
}

# in_root COMMAND...: runs COMMAND in the root as root, with the mounts it
# needs, all in a mount and process namespace that ends with it. The
# namespace's first process waits for the command in the background, so a
# signal reaches its trap at once; when it ends, every process left in the
# namespace is killed and the mounts go with the namespace.
in_root() {
  # Not through a function: the background job must be unshare itself.
  env -i "${clean_env[@]}" unshare --mount --pid --fork --kill-child --propagation private -- \
    bash -c '
      set -e
      root=$1 top=$2 cache=$3
      shift 3
      cleanup() {
        for m in "$root$top" "$root$cache" "$root/tmp" "$root/dev" "$root/sys" "$root/proc"; do
          umount -R "$m" 2>/dev/null || true
        done
      }
      trap cleanup EXIT
      trap "exit 129" HUP
      trap "exit 130" INT
      trap "exit 143" TERM
      mount -t proc proc "$root/proc"
      mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"
      mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
      mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
      mkdir -p "$root$cache" "$root$top"
      mount --bind "$cache" "$root$cache"
      mount --bind "$top" "$root$top"
      cp -L /etc/resolv.conf /etc/hosts "$root/etc/" 2>/dev/null || true
      chroot "$root" "$@" <&0 &
      wait $!
    ' in-debian "$root" "$top" "$cache" "$@" <&0 &
  local child=$!
  # unshare itself ignores termination; the namespace's first process is
  # the one to tell.
  trap 'kill -TERM $(children_of '"$child"') 2>/dev/null || true' HUP INT TERM
  local status=0
  while :; do
    wait "$child" && status=0 || status=$?
    kill -0 "$child" 2>/dev/null || break
  done
  trap - HUP INT TERM
  return "$status"
}

apt_in_root() {
  in_root env DEBIAN_FRONTEND=noninteractive bash "$top/scripts/apt-get.sh" -qq -o Dpkg::Use-Pty=0 "$@"
}

# remove_root DIR: a root of ours, never following a mount out of it (a run
# killed outright may leave one behind in a namespace that is already gone,
# but never mind: --one-file-system keeps rm on the root's own files).
remove_root() { [[ ! -e $1 ]] || rm -rf --one-file-system "$1"; }

# Made under an exclusive lock into a folder of its own, renamed once whole;
# brought up to date only while no other run uses it (a run holds a shared
# lock), so a long build in the root never holds up another run.
make_root() {
  if [[ -e $root || -e $root.new ]]; then
    echo "$name root in $root: an earlier making of it was interrupted or it broke; making it again"
  fi
  echo "Making a $name root in $root from $archive"
  remove_root "$root"
  remove_root "$root.new"
  local sources=("deb $archive $codename main" "deb $archive $codename-updates main"
    "deb-src $archive $codename main" "deb-src $archive $codename-updates main")
  [[ -n $security ]] && sources+=("deb $security $codename-security main"
    "deb-src $security $codename-security main")
  # The testing archive's Release files may be past their Valid-Until date
  # between publications; apt refuses them unless told. mmdebstrap keeps the
  # option in the root (99mmdebstrap), for this root alone.
  local options=()
  [[ $release == testing ]] && options+=(--aptopt='Acquire::Check-Valid-Until "false"')
  # In a mount namespace of its own: a killed mmdebstrap leaves no mounts.
  as_root unshare --mount --propagation private -- mmdebstrap --quiet --variant=apt \
    --include=ca-certificates,sudo,git "${options[@]}" "$codename" "$root.new" "${sources[@]}" ||
    fail "mmdebstrap failed"
  # apt needs no language lists or AppStream data in here; runs sharing the
  # root wait for each other's installs.
  printf '%s\n' 'Acquire::Languages "none";' 'DPkg::Lock::Timeout "1800";' \
    'Acquire::IndexTargets::deb::DEP-11 { DefaultEnabled "false"; };' \
    'Acquire::IndexTargets::deb::DEP-11-icons { DefaultEnabled "false"; };' \
    'Acquire::IndexTargets::deb::DEP-11-icons-small { DefaultEnabled "false"; };' \
    >"$root.new/etc/apt/apt.conf.d/90terkolo"
  echo '%sudo ALL=(ALL:ALL) NOPASSWD: ALL' >"$root.new/etc/sudoers.d/terkolo"
  chmod 0440 "$root.new/etc/sudoers.d/terkolo"
  mv "$root.new" "$root"
  apt_in_root update || fail "apt-get update failed in the new root"
  touch "$root/.terkolo-ready"
}

# dpkg stopped half-way (an update or install interrupted by a signal or a
# kill) leaves files in its updates folder or packages half set up; apt then
# refuses everything until dpkg finishes its work.
dpkg_interrupted() {
  [[ -n $(ls -A "$root/var/lib/dpkg/updates" 2>/dev/null) || -f $root/.terkolo-updating ]] ||
    [[ -n $(chroot "$root" dpkg --audit 2>/dev/null) ]]
}
repair_root() {
  echo "$name root in $root: its last update or install was interrupted; repairing it (dpkg --configure -a)"
  if in_root dpkg --configure -a && apt_in_root -f install -y >/dev/null; then
    rm -f "$root/.terkolo-updating"
  else
    echo "$name root in $root: repairing failed"
    rm -f "$root/.terkolo-ready"
    make_root
  fi
}

if [[ ! -f $root/.terkolo-ready ]]; then
  if ! flock -n 9; then
    echo "$name root in $root: another run is making it; waiting for it"
    flock 9
  fi
  [[ -f $root/.terkolo-ready ]] || make_root
elif flock -n 9; then
  dpkg_interrupted && repair_root
  touch "$root/.terkolo-updating"
  echo "$name root in $root: bringing it up to date"
  apt_in_root update || fail "apt-get update failed in the root"
  apt_in_root "$upgrade" -y >/dev/null || fail "apt-get $upgrade failed in the root"
  rm -f "$root/.terkolo-updating"
else
  echo "$name root in $root: in use by another run, used as it is"
fi
flock -s 9

# The caller, as a user of the same numbers inside, allowed to use sudo.
# Written directly: Debian 13's minimal root has no useradd.
uid=${caller%%:*} gid=${caller##*:}
run_as=()
if [[ $uid -ne 0 ]]; then
  in_root sh -c "getent group $gid >/dev/null || echo builder:x:$gid: >>/etc/group
    getent passwd $uid >/dev/null || { echo builder:x:$uid:$gid::/home/builder:/bin/bash >>/etc/passwd
      echo 'builder:*:1::::::' >>/etc/shadow; }
    home=\$(getent passwd $uid | cut -d: -f6)
    mkdir -p \"\$home\" && chown $uid:$gid \"\$home\"
    echo '#$uid ALL=(ALL:ALL) NOPASSWD: ALL' >/etc/sudoers.d/terkolo-caller
    chmod 0440 /etc/sudoers.d/terkolo-caller" ||
    fail "adding the caller's user to the root failed"
  run_as=(setpriv --reuid="$uid" --regid="$gid" --init-groups)
fi
user_home=$(chroot "$root" getent passwd "$uid" | cut -d: -f6)

# What the command sees of this machine's environment: the project's own
# settings and the proxies, never the machine's paths, tools or secrets.
envs=(HOME="$user_home" LANG=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games
  TERM="${TERM:-dumb}" TERKOLO_CACHE="$cache" TERKOLO_DEBIAN="$release"
  BUILD_DIR="${BUILD_DIR:-build-debian$release}")
for v in "${passed[@]}"; do
  case ${v%%=*} in
  TERKOLO_CACHE | TERKOLO_CALLER | TERKOLO_DEBIAN | BUILD_DIR) ;;
  *) envs+=("$v") ;;
  esac
done

in_root "${run_as[@]}" env -i "${envs[@]}" bash -c 'cd "$1" && shift && exec "$@"' \
  in-debian "$here" "$@"
