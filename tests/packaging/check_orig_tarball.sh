#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_orig_tarball.sh SOURCE_DIR: the upstream tarball that
# scripts/orig-tarball.sh makes of the git checkout SOURCE_DIR holds no
# Debian files, has fixed owners and one time, and keeps the same bytes when
# made under another time zone, umask and locale, from a fresh clone, and
# after a commit that changes packaging/debian alone (a new Debian revision);
# a change to an upstream file does change it; a shallow clone is refused.
set -euo pipefail
export TZ=UTC LC_ALL=C
src=$(cd "$1" && pwd)
script=$(cd "$(dirname "$0")/../../scripts" && pwd)/orig-tarball.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail=0
complain() { echo "$*"; fail=1; }
git() { command git -c safe.directory='*' -c user.name=Test -c user.email=test@example.org "$@"; }

# tarball NAME DIR [ENV...]: the tarball of checkout DIR, made with the given
# environment, kept as $work/NAME.tar.gz.
tarball() {
  local name=$1 dir=$2
  shift 2
  mkdir "$work/out-$name"
  local made
  made=$(env "$@" bash "$dir/scripts/orig-tarball.sh" "$work/out-$name") || {
    complain "$name: no tarball"
    return
  }
  mv "$made" "$work/$name.tar.gz"
}
same() { # same A B WHAT
  cmp -s "$work/$1.tar.gz" "$work/$2.tar.gz" || complain "$3: the bytes differ ($1 against $2)"
}

tarball here "$src"
(umask 077 && tarball elsewhere "$src" TZ=XYZ-14 LC_ALL=C.UTF-8 LANG=C.UTF-8)
same here elsewhere "another time zone, umask and locale"

listing=$(tar -tvzf "$work/here.tar.gz" --numeric-owner --full-time)
top=$(tar -tzf "$work/here.tar.gz" | sed -n 1p)
[[ $top =~ ^terkolo-[0-9.]+/$ ]] || complain "the first entry is $top, not terkolo-<version>/"
outside=$(tar -tzf "$work/here.tar.gz" | grep -v "^$top" || true)
[[ -z $outside ]] || complain "entries outside $top: $outside"
debian=$(tar -tzf "$work/here.tar.gz" | grep -E '(^|/)debian(/|$)' || true)
[[ -z $debian ]] || complain "Debian files in the upstream tarball: $debian"
owners=$(awk '{ print $2 }' <<<"$listing" | sort -u)
[[ $owners == 0/0 ]] || complain "owners other than 0/0: $owners"
times=$(awk '{ print $4, $5 }' <<<"$listing" | sort -u)
[[ $(wc -l <<<"$times") -eq 1 ]] || complain "more than one time: $times"
# Each folder's entries by name, byte by byte, whatever order the disk gave.
unsorted=$(tar -tzf "$work/here.tar.gz" | awk '{
  name = $0; sub(/\/$/, "", name); up = name
  if (!sub(/\/[^\/]*$/, "", up)) up = ""
  if (up in last && name < last[up]) print name
  last[up] = name }')
[[ -z $unsorted ]] || complain "not in order of names: $unsorted"
modes=$(awk '{ print $1 }' <<<"$listing" | sort -u | tr '\n' ' ')
[[ $modes == "-rw-r--r-- -rwxr-xr-x drwxr-xr-x " ]] || complain "modes: $modes"

# A clone made now, of the same commits, with this script in it.
git clone -q --no-local "$src" "$work/clone"
cp "$script" "$work/clone/scripts/orig-tarball.sh"
tarball clone "$work/clone"
same here clone "a fresh clone"

# A shallow clone is refused, saying so, and leaves nothing: its oldest
# commit would give the tarball another time.
git clone -q --depth 1 "file://$src" "$work/shallow"
cp "$script" "$work/shallow/scripts/orig-tarball.sh"
mkdir "$work/out-shallow"
if said=$(bash "$work/shallow/scripts/orig-tarball.sh" "$work/out-shallow" 2>&1); then
  complain "a shallow clone: a tarball was made ($said)"
else
  grep -q 'shallow clone' <<<"$said" || complain "a shallow clone: refused without saying why: $said"
fi
[[ -z $(ls -A "$work/out-shallow") ]] || complain "a shallow clone: left $(ls -A "$work/out-shallow")"

# A new Debian revision, committed later.
changelog=$work/clone/packaging/debian/changelog
version=$(sed -n '1s/^terkolo (\([^)]*\)-[^-]*).*/\1/p' "$changelog")
{
  printf 'terkolo (%s-99) unstable; urgency=medium\n\n  * Packaging only.\n\n' "$version"
  printf ' -- Test <test@example.org>  Tue, 01 Jan 2030 00:00:00 +0000\n\n'
  git -C "$work/clone" show HEAD:packaging/debian/changelog
} >"$changelog"
GIT_COMMITTER_DATE=2030-01-01T00:00:00Z git -C "$work/clone" commit -q -m "Debian revision" "$changelog"
tarball revision "$work/clone"
same here revision "a commit to packaging/debian alone"

# An upstream change is a new tarball.
echo >>"$work/clone/README.md"
GIT_COMMITTER_DATE=2030-01-02T00:00:00Z git -C "$work/clone" commit -q -m "Upstream change" README.md
tarball upstream "$work/clone"
cmp -s "$work/here.tar.gz" "$work/upstream.tar.gz" && complain "an upstream change left the tarball as it was"
tar -tvzf "$work/upstream.tar.gz" --full-time | sed -n 1p | grep -q ' 2030-01-02 00:00:00 ' ||
  complain "after an upstream change the time is not that commit's"

[[ $fail -eq 0 ]] && echo "orig tarball OK ($(sha256sum <"$work/here.tar.gz" | cut -c1-16)…)"
exit $fail
