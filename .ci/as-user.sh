#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI as a contributor: a user of its own who is not root but may use sudo,
# logged in the ordinary way (no locale set: POSIX), in a clone of its own.
# It runs the README's two commands (the test command in the sanitizer
# build), a Debian 13 root, the roots' check
# (two runs at once, a stopped update, a killed install) and the check that
# installs wait for apt's locks; then nothing in its
# checkout or cache may belong to anyone else (the Debian roots' own files
# apart). Run by .ci/run as root.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
user=${TERKOLO_CI_USER:-terkolo-ci}
fail() {
  echo "as-user: $*" >&2
  exit 1
}
[[ $(id -u) -eq 0 ]] || fail "run me as root"

command -v sudo >/dev/null || {
  echo "Installing sudo"
  DEBIAN_FRONTEND=noninteractive bash "$top/scripts/apt-get.sh" update -qq
  DEBIAN_FRONTEND=noninteractive bash "$top/scripts/apt-get.sh" install -y -qq --no-install-recommends sudo >/dev/null
}
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" >"/etc/sudoers.d/$user"
chmod 0440 "/etc/sudoers.d/$user"
home=$(getent passwd "$user" | cut -d: -f6)

# The clone is made afresh each run; only one this script made goes.
clone=$home/terkolo
if [[ -e $clone ]]; then
  [[ -f $home/.terkolo-ci-clone ]] || fail "$clone was not made by CI; move it away"
  rm -rf "$clone"
fi
touch "$home/.terkolo-ci-clone"
git clone -q --no-hardlinks "$top" "$clone"
chown -R "$user:" "$clone" "$home/.terkolo-ci-clone"

as_user() {
  setpriv --reuid="$user" --regid="$user" --init-groups \
    env -i HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
    PATH=/usr/local/bin:/usr/bin:/bin:/usr/games TERM=dumb CI=true \
    bash -c 'cd "$HOME/terkolo" && eval "$1"' as-user "$1"
}

echo "== as $user: $(as_user 'locale | head -n 1')"
# The test command in the sanitizer build: AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report (a leak included) fails the
# test that caused it.
as_user 'TERKOLO_WERROR=ON BUILD_DIR=build-asan CMAKE_ARGS=-DTERKOLO_SANITIZE=ON bash scripts/test.sh'
echo "== as $user: bash scripts/run.sh: the build, then its window on a virtual X server"
as_user 'bash tests/scripts/check_run.sh' || fail "scripts/run.sh did not build and run the program"
echo "== as $user: a Debian 13 root"
as_user 'bash scripts/in-debian.sh 13 true'
echo "== as $user: roots shared, stopped and killed"
as_user 'bash tests/scripts/check_roots.sh 13'
echo "== as $user: installs wait for another package manager's lock"
as_user 'bash tests/scripts/check_apt_lock.sh'

cache=$home/.cache/terkolo
others=$(find "$clone" "$cache" -path "$cache/debian/*" -prune -o ! -user "$user" -print)
[[ -z $others ]] || fail "not $user's after the run: $others"
echo "== as $user: done; nothing in $clone or $cache is anyone else's"
