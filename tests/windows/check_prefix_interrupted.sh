#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Wine prefix whose start is cut off (its wineboot and the script that ran
# it killed outright, as when a build is stopped) is not taken for a made
# one: the next run says so and makes it again, whole.
#   check_prefix_interrupted.sh folder
set -euo pipefail
source "$(dirname "$0")/../../scripts/windows-env.sh"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
dir=$1/prefix
fail() {
  echo "check_prefix_interrupted: $*" >&2
  exit 1
}

# Only a prefix this check made before is removed.
if [[ -e $dir ]]; then
  [[ -f $dir/.terkolo-made ]] || fail "$dir is not one of ours"
  WINEPREFIX=$dir wineserver -k 2>/dev/null || true
  rm -rf "$dir"
fi
mkdir -p "$1"

# Killed once wineboot has begun writing the prefix (drive_c is among the
# first things it makes; the registry files come later).
setsid bash -c 'source "$1"; wine_prefix "$2"' check "$(dirname "$0")/../../scripts/windows-env.sh" "$dir" &
starter=$!
for _ in $(seq 300); do
  [[ -d $dir/drive_c ]] && break
  sleep 0.05
done
kill -KILL -- "-$starter" 2>/dev/null || true
wait "$starter" 2>/dev/null || true
WINEPREFIX=$dir wineserver -k 2>/dev/null || true
[[ -e $dir ]] || fail "the prefix was never begun"
[[ ! -f $dir/.terkolo-complete ]] || fail "the start was not cut off (finished too soon); nothing was tried"
echo "cut off: $(ls -A "$dir" | tr '\n' ' ')"

said=$(wine_prefix "$dir" 2>&1) || fail "the second run failed: $said"
echo "$said"
grep -q "interrupted; making it again" <<<"$said" || fail "the second run did not say it made the prefix again"
[[ -f $dir/.terkolo-complete && -f $dir/system.reg && -f $dir/user.reg ]] || fail "the prefix made again is not whole"
WINEPREFIX=$dir wine cmd /c exit 7 && status=0 || status=$?
[[ $status -eq 7 ]] || fail "a program in the prefix made again did not run (status $status)"
WINEPREFIX=$dir wineserver -w
echo "made again and used"
