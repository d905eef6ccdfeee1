#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the upstream tarball of the Debian source package from HEAD:
#   bash scripts/orig-tarball.sh OUT_DIR
# and prints its path (OUT_DIR/terkolo_<version>.orig.tar.gz). Every Debian
# revision of one upstream version must upload the same tarball, so its bytes
# depend on the upstream files alone, never on packaging/debian, the clock,
# the clone, umask, locale or the versions of git, tar and gzip: the tree of
# HEAD without packaging/debian, names sorted, owner 0, modes 644/755, every
# time the committer time of the last commit that changed an upstream file,
# GNU tar format (no atime or ctime), gzip -9n.
set -euo pipefail

fail() {
  echo "orig-tarball: $*" >&2
  exit 1
}
[[ $# -eq 1 ]] || fail "usage: bash scripts/orig-tarball.sh OUT_DIR"
out=$1
[[ -d $out ]] || fail "no folder $out"
top=$(cd "$(dirname "$0")/.." && pwd)
export LC_ALL=C TZ=UTC
git() { command git -C "$top" -c safe.directory="$top" "$@"; }

# A shallow clone lacks the older commits: its oldest would stand in for the
# last one that changed an upstream file, and give the tarball another time.
if [[ $(git rev-parse --is-shallow-repository) != false ]]; then
  fail "$top is a shallow clone, whose history cannot date the tarball; fetch the whole history first (git fetch --unshallow)"
fi

# The upstream part of the version: the changelog's top entry without its
# epoch and Debian revision.
version=$(git show HEAD:packaging/debian/changelog | sed -n '1s/^terkolo (\([^)]*\)).*/\1/p')
[[ -n $version ]] || fail "no version at the top of packaging/debian/changelog"
upstream=${version#*:}
upstream=${upstream%-*}
mtime=$(git log -1 --format=%ct HEAD -- . ':(exclude)packaging/debian')
[[ -n $mtime ]] || fail "no commit changes an upstream file"

tmp=$(mktemp -d "${TMPDIR:-/tmp}/terkolo-orig.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
dir=$tmp/terkolo-$upstream
mkdir "$dir"
git archive --format=tar HEAD | tar -x -m -C "$dir"
rm -rf "$dir/packaging/debian"
name=terkolo_$upstream.orig.tar.gz
# git archive writes modes after its own umask and tar applies ours when it
# unpacks; only "executable or not" is kept.
tar -C "$tmp" -c --format=gnu --sort=name --owner=0 --group=0 --numeric-owner \
  --mtime="@$mtime" --mode='u=rwX,go=rX' --no-acls --no-xattrs --no-selinux \
  "terkolo-$upstream" | gzip -9n >"$tmp/$name"
chmod 644 "$tmp/$name"
mv "$tmp/$name" "$out/$name"
echo "$out/$name"
