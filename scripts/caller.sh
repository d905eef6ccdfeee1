# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts first thing. Started as `sudo bash scripts/...` in
# a checkout of the user who called sudo, a script goes on as that user, so
# the checkout, its build folders and the cache under their home stay
# theirs; the scripts ask sudo themselves where they need root. In anyone
# else's checkout (root's, say, from a shell of `sudo -i` or `sudo -s`,
# where SUDO_UID stays set) it stays root: that user could not write there.
# passed_env lists what of the caller's environment goes on to root.
#   as_sudo_caller "$0" "$@"
as_sudo_caller() {
  [[ $(id -u) -eq 0 && -n ${SUDO_UID:-} && ${SUDO_UID} != 0 && -z ${TERKOLO_CALLER:-} ]] || return 0
  local top owner user home
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  owner=$(stat -c %u "$top")
  [[ $owner == "$SUDO_UID" ]] || return 0
  user=$(getent passwd "$SUDO_UID" | cut -d: -f1)
  home=$(getent passwd "$SUDO_UID" | cut -d: -f6)
  [[ -n $user && -d $home ]] || return 0
  echo "Started through sudo: going on as $user, who owns the checkout; root is asked for where it is needed" >&2
  exec setpriv --reuid="$SUDO_UID" --regid="${SUDO_GID:-$SUDO_UID}" --init-groups \
    env -u SUDO_UID -u SUDO_GID -u SUDO_USER -u SUDO_COMMAND \
    HOME="$home" USER="$user" LOGNAME="$user" bash "$@"
}

# What passes from the caller's environment: the project's own settings and
# the proxy settings apt needs; nothing else (no tokens, no agent sockets).
passed_env() {
  local name
  for name in $(compgen -e); do
    case $name in
    CI | CMAKE_ARGS | ASAN_BUILD_DIR | BUILD_DIR | DEB_BUILD_OPTIONS | RUNS | GAMES | SHOTS | TERKOLO_* | \
      http_proxy | https_proxy | ftp_proxy | all_proxy | no_proxy | \
      HTTP_PROXY | HTTPS_PROXY | FTP_PROXY | ALL_PROXY | NO_PROXY)
      echo "$name=${!name}"
      ;;
    esac
  done
}
