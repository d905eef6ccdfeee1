#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# apt-get that waits for another package manager at work instead of
# failing: dpkg's lock through apt's own timeout, and the locks apt does not
# wait for (the package lists' during an update, the downloads') by trying
# again. Every apt-get of the scripts goes through here, as root:
#   sudo bash scripts/apt-get.sh install -y -qq PACKAGE...
# TERKOLO_APT_WAIT: how long to wait in all, in seconds (1800).
set -uo pipefail
wait_s=${TERKOLO_APT_WAIT:-1800}
err=$(mktemp)
trap 'rm -f "$err"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
start=$SECONDS
said=
while :; do
  status=0
  apt-get -o DPkg::Lock::Timeout="$wait_s" "$@" 2>"$err" || status=$?
  if [[ $status -ne 0 ]] && grep -q -E 'Could not get lock|Unable to lock|Unable to acquire the dpkg' "$err" &&
    ((SECONDS - start < wait_s)); then
    if [[ -z $said ]]; then
      echo "apt-get $1: another package manager holds apt's lock; waiting for it" >&2
      said=1
    fi
    sleep 2
    continue
  fi
  cat "$err" >&2
  exit "$status"
done
