#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's run command as a contributor uses it: scripts/run.sh builds
# the program (a failed build fails here) and starts it; started again under
# a virtual X server, the program it built must open its window and keep
# running for a few seconds, then it is ended. Run by CI's contributor run;
# BUILD_DIR as for run.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
fail() {
  echo "check_run.sh: $*" >&2
  exit 1
}

if [[ ${1:-} != --on-display ]]; then
  # The build, then the program answering at once, with no display.
  QT_QPA_PLATFORM=offscreen bash scripts/run.sh --version
  exec xvfb-run -a -s '-screen 0 1024x768x24' bash "$0" --on-display
fi

# run.sh, with its build done, goes on as the program itself.
bash scripts/run.sh &
program=$!
# shellcheck disable=SC2317 # run by the trap
end() {
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
}
trap end EXIT
trap 'exit 130' INT TERM

# Not ended: a process that has exited is gone or a zombie.
running() {
  local stat
  { read -r stat <"/proc/$program/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  [[ ${stat%% *} != Z ]]
}

for _ in $(seq 1200); do
  xdotool search --onlyvisible --name '^Terkolo$' >/dev/null 2>&1 && break
  running || fail "the program ended before its window showed"
  sleep 0.1
done
xdotool search --onlyvisible --name '^Terkolo$' >/dev/null 2>&1 ||
  fail "no window of the program within 120 s"
[[ $(readlink "/proc/$program/exe") == */app/terkolo ]] ||
  fail "the window's process is not the program built: $(readlink "/proc/$program/exe")"
sleep 3
running || fail "the program ended within 3 s of showing its window"
xdotool search --onlyvisible --name '^Terkolo$' >/dev/null 2>&1 ||
  fail "the window went within 3 s"
echo "check_run.sh: the program built by scripts/run.sh showed its window and kept running"
