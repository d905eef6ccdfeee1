#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Terkolo's Debian source package and its binary package in a clean
# Debian root, and checks them as Debian does:
#   bash scripts/debian-package.sh 12     (or 13)
# 1. The upstream tarball is made by scripts/orig-tarball.sh of HEAD
#    (committed work only) without packaging/debian, the same bytes for every
#    Debian revision; packaging/debian of HEAD becomes its debian/ folder.
# 2. The root (scripts/in-debian.sh, a root of its own named "pkg") is taken
#    back to the packages it was made with, then gets the Build-Depends and
#    nothing else; dpkg-buildpackage builds source and binary as an
#    unprivileged user, running the tests (dh_auto_test).
# 3. lintian of that release on the .changes: any error or warning fails.
# 4. autopkgtest runs debian/tests against the installed package.
# 5. The package is built once more in another folder, later in time (by
#    faketime), in another time zone, locale and umask; both builds' .deb
#    files must be byte for byte the same (diffoscope says how they differ).
# 6. The .deb installs, starts and is purged leaving none of its files.
# The results are left in build-debian/<12|13|testing>/ (a folder this script made:
# it holds the file .made-by-debian-package). The root is taken back to its
# first packages at the end, so the next build starts clean. Two runs for the
# same release and cache take turns: the second waits for the first.
set -euo pipefail
source "$(dirname "$0")/caller.sh"
as_sudo_caller "$0" "$@"

fail() {
  echo "debian-package: $*" >&2
  exit 1
}
[[ $# -eq 1 && ($1 == 12 || $1 == 13 || $1 == testing) ]] ||
  fail "usage: bash scripts/debian-package.sh 12|13|testing"
release=$1
top=$(cd "$(dirname "$0")/.." && pwd)

out=$top/build-debian/$release
marker=.made-by-debian-package
# Only a folder with our marker is ever removed and written again.
ours() { [[ ! -e $out && ! -L $out ]] || [[ -d $out && ! -L $out && -f $out/$marker ]]; }
ours || fail "$out was not made by this script (it has no $marker): move it away first"

# On this machine: go into the root, where the rest of this script runs.
if [[ ${TERKOLO_DEBIAN:-} != "$release" ]]; then
  # As root, as in-debian.sh itself asks, so that the lock below is taken in
  # the cache whoever made that, and held while in-debian.sh runs.
  if [[ $(id -u) -ne 0 ]]; then
    # The cache is made as the caller, so it stays theirs; root gets only
    # the project's settings and the proxies.
    cache=${TERKOLO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/terkolo}
    mkdir -p "$cache/debian" || fail "cannot make the cache folder $cache/debian"
    mapfile -t passed < <(passed_env)
    exec sudo -- env "${passed[@]}" TERKOLO_CALLER="$(id -u):$(id -g)" TERKOLO_CACHE="$cache" \
      TERM="${TERM:-dumb}" bash "$0" "$release"
  fi
  # The package root is taken back to its first packages before and after
  # the work, which would pull the Build-Depends from under another run's
  # build: one run at a time per root. This lock is not in-debian.sh's
  # (a shared one on the root's own lock, taken after this one).
  cache=${TERKOLO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/terkolo}
  mkdir -p "$cache/debian"
  lock=$cache/debian/package-$release.lock
  exec 8>>"$lock"
  [[ -z ${TERKOLO_CALLER:-} ]] || chown "$TERKOLO_CALLER" "$lock" 2>/dev/null || true
  if ! flock -n 8; then
    echo "debian-package: waiting for another debian-package.sh run for Debian $release to end ($lock)"
    flock 8
    echo "debian-package: the other run has ended, going on"
  fi

  # What git gives is taken here: in the root, a worktree's git folder (or
  # any outside the checkout) is out of reach. The folder is made in the
  # cache, which the root sees, and removed when the run ends.
  git() { command git -C "$top" -c safe.directory="$top" --no-optional-locks "$@"; }
  if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "Note: the checkout has uncommitted changes; the package is made of HEAD without them."
  fi
  input=$(mktemp -d "$cache/debian/package-$release.XXXXXX")
  trap 'rm -rf "$input"' EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
  chmod 755 "$input"
  bash "$top/scripts/orig-tarball.sh" "$input" >/dev/null
  git archive --format=tar HEAD packaging/debian >"$input/debian.tar"
  chmod 644 "$input"/*
  status=0
  TERKOLO_DEBIAN_ROOT=pkg TERKOLO_PACKAGE_INPUT=$input bash "$top/scripts/in-debian.sh" "$release" \
    bash "$top/scripts/debian-package.sh" "$release" || status=$?
  exit "$status"
fi
input=${TERKOLO_PACKAGE_INPUT:?the Debian files and upstream tarball to build from}

step() { printf '\n=== %s (%s s)\n' "$*" "$SECONDS"; }
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
apt() {
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive bash "$top/scripts/apt-get.sh" -q -y -o Dpkg::Use-Pty=0 \
    --no-install-recommends "$@"
}

# The packages the root was made with; anything beyond them is purged before
# and after the work, so the build sees only its Build-Depends.
base=/var/lib/terkolo-base-packages
installed() { dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }
[[ -f $base ]] || installed | "${sudo[@]}" tee "$base" >/dev/null
back_to_base() {
  local extra
  extra=$(comm -13 "$base" <(installed))
  if [[ -n $extra ]]; then
    # Only what the root was not made with goes; on Debian 13 that includes
    # systemd, which some test tools pull in and apt counts as essential.
    # shellcheck disable=SC2086
    apt purge --autoremove --allow-remove-essential $extra >/dev/null
  fi
  extra=$(comm -13 "$base" <(installed))
  [[ -z $extra ]] || fail "could not take the root back to its first packages: $extra"
}
step "Taking the root back to its first packages"
back_to_base
work=$(mktemp -d /tmp/terkolo-deb.XXXXXX)
chmod 755 "$work"
results=$work/results
mkdir -m 755 "$results"

# The results go to build-debian/<release>/ at the end, failed or not, and
# only then: a run from another cache may share the checkout, so the folder
# is replaced under a lock on build-debian/ itself.
publish() {
  [[ -n $(ls -A "$results") ]] || return 0
  mkdir -p "$top/build-debian"
  exec 7<"$top/build-debian"
  flock 7
  if ! ours; then
    echo "debian-package: $out was not made by this script (it has no $marker): the results are not kept" >&2
    return 1
  fi
  rm -rf "$out"
  mkdir "$out"
  touch "$out/$marker"
  cp -a "$results/." "$out/"
  exec 7<&-
}
# A refusal to publish fails the run, after the root is cleaned all the same.
on_exit() {
  local kept=0
  publish || kept=1
  back_to_base
  [[ $kept -eq 0 ]] || exit 1
}
trap on_exit EXIT

# The builds run as a user without privileges: the caller, or one of our own
# when the caller is root.
builder=()
if [[ $(id -u) -eq 0 ]]; then
  if ! id terkolo-build >/dev/null 2>&1; then
    # Debian 13's smallest root has no useradd.
    command -v useradd >/dev/null || apt install passwd >/dev/null
    useradd --create-home --shell /bin/bash terkolo-build
  fi
  builder=(setpriv --reuid=terkolo-build --regid=terkolo-build --init-groups
    env HOME=/home/terkolo-build USER=terkolo-build LOGNAME=terkolo-build)
fi
as_builder() { "${builder[@]}" "$@"; }

# The version is the changelog's (as committed), upstream part before the last hyphen.
version=$(tar -xOf "$input/debian.tar" packaging/debian/changelog |
  sed -n '1s/^terkolo (\([^)]*\)).*/\1/p')
[[ -n $version ]] || fail "no version at the top of packaging/debian/changelog"
upstream=${version#*:}
upstream=${upstream%-*}

[[ ${#builder[@]} -eq 0 ]] || chown terkolo-build: "$work"
# Native builds: the host's architecture names the files.
arch=$(dpkg --print-architecture)

step "Upstream tarball terkolo_$upstream.orig.tar.gz (scripts/orig-tarball.sh), without packaging/debian"
orig=terkolo_$upstream.orig.tar.gz
cp "$input/$orig" "$input/debian.tar" "$work/" || fail "scripts/orig-tarball.sh made no $orig"
sha256sum "$work/$orig"

# unpack DIR: the upstream tarball unpacked in DIR, with packaging/debian as debian/.
unpack() {
  as_builder mkdir -p "$1"
  as_builder tar -xzf "$work/$orig" -C "$1"
  as_builder mkdir "$1/terkolo-$upstream/debian"
  as_builder tar -xf "$work/debian.tar" --strip-components=2 -C "$1/terkolo-$upstream/debian"
}
unpack "$work/first"
ln -s "../$orig" "$work/first/$orig"

step "Build-Depends"
apt update -qq
apt build-dep "$work/first/terkolo-$upstream" >/dev/null

# build_options OPTION...: the caller's DEB_BUILD_OPTIONS (noopt, say)
# with each OPTION added unless the caller gave one of its name.
build_options() {
  local opts=${DEB_BUILD_OPTIONS:-} o given
  for o; do
    given=" ${opts//,/ } "
    [[ $given == *" ${o%%=*} "* || $given == *" ${o%%=*}="* ]] || opts+=" $o"
  done
  echo "${opts# }"
}
options=$(build_options parallel=2)
step "dpkg-buildpackage, source and binary, with the tests (DEB_BUILD_OPTIONS=$options)"
(cd "$work/first/terkolo-$upstream" && umask 022 &&
  as_builder env DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -us -uc -sa) ||
  fail "the package did not build"
made=(terkolo_"$version".dsc "$orig" terkolo_"$version".debian.tar.xz
  terkolo_"$version"_"$arch".changes terkolo_"$version"_"$arch".buildinfo
  terkolo_"$version"_"$arch".deb terkolo-dbgsym_"$version"_"$arch".deb)
for f in "${made[@]}"; do
  cp -L "$work/first/$f" "$results/" || fail "the build left no $f"
done
changes=$results/terkolo_"$version"_"$arch".changes
deb=$results/terkolo_"$version"_"$arch".deb

step "The tools to check the package"
apt install lintian autopkgtest faketime locales >/dev/null

step "lintian (errors and warnings fail; every other tag shown)"
as_builder lintian --version
# Judged by the tags shown: with --show-overrides lintian 2.116 also exits 2
# for a warning that is overridden. Status 1 is lintian's own failure.
status=0
as_builder lintian --fail-on error,warning --display-info --display-experimental --pedantic \
  --show-overrides "$changes" >"$results/lintian.txt" 2>&1 || status=$?
cat "$results/lintian.txt"
if grep -q '^[EW]: ' "$results/lintian.txt" || [[ $status -ne 0 && $status -ne 2 ]]; then
  fail "lintian found errors or warnings, or failed (status $status; build-debian/$release/lintian.txt)"
fi

step "autopkgtest on the installed package"
user=()
[[ ${#builder[@]} -eq 0 ]] || user=(--user terkolo-build)
# Exit status 2 is "at least one test was skipped": none of ours may be.
"${sudo[@]}" autopkgtest "${user[@]}" --output-dir "$work/autopkgtest" "$changes" -- null ||
  fail "autopkgtest failed (status $?)"
cp "$work/autopkgtest/summary" "$results/autopkgtest-summary.txt"
cat "$results/autopkgtest-summary.txt"

step "The same package built again: another folder, time, time zone, locale and umask"
# cs_CZ.UTF-8 sorts and writes numbers otherwise than C.UTF-8; UTC+14 is
# another day than UTC for half of it; faketime moves the clock 398 days on.
"${sudo[@]}" sed -i 's/^# *cs_CZ.UTF-8 UTF-8/cs_CZ.UTF-8 UTF-8/' /etc/locale.gen
"${sudo[@]}" locale-gen >/dev/null
second=$work/second/elsewhere/deeper
unpack "$second"
(cd "$second/terkolo-$upstream" && umask 002 &&
  as_builder env LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8 TZ=XYZ-14 \
    DEB_BUILD_OPTIONS="$(build_options parallel=2 nocheck)" DEB_BUILD_PROFILES=nocheck \
    faketime -f +398d dpkg-buildpackage -us -uc -b) ||
  fail "the second build failed"
same=1
for f in terkolo_"$version"_"$arch".deb terkolo-dbgsym_"$version"_"$arch".deb; do
  if cmp "$results/$f" "$second/$f"; then
    echo "identical: $f ($(sha256sum <"$results/$f" | cut -c1-16)…)"
  else
    same=0
    [[ -n $(command -v diffoscope) ]] || apt install diffoscope-minimal >/dev/null
    diffoscope --text "$results/${f%.deb}.diffoscope.txt" "$results/$f" "$second/$f" || true
    echo "differs: $f (build-debian/$release/${f%.deb}.diffoscope.txt)"
  fi
done
[[ $same -eq 1 ]] || fail "the two builds differ"

step "Install, start and purge the .deb"
apt install "$deb" >/dev/null
files=$(dpkg -L terkolo | while read -r f; do if [[ -f $f ]]; then echo "$f"; fi; done)
env -u DISPLAY /usr/games/terkolo --version | head -n 1
env -u DISPLAY QT_QPA_PLATFORM=offscreen timeout 5 /usr/games/terkolo && status=0 || status=$?
# Offscreen, the program runs until it is stopped: still running after 5 s is a start.
[[ $status -eq 124 ]] || fail "the installed program did not keep running offscreen (status $status)"
apt purge terkolo >/dev/null
left=$(for f in $files; do if [[ -e $f ]]; then echo "$f"; fi; done)
[[ -z $left ]] || fail "files left after purging: $left"
! dpkg-query -W terkolo 2>/dev/null | grep -q . || fail "terkolo is still known to dpkg after purge"
echo "installed $(wc -l <<<"$files") files, started, purged, nothing left"

step "Done: the results, kept in build-debian/$release/"
ls -l "$results"
