#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_apt_sources.sh SCRIPTS: runs debian-mirror.sh and deb-src.sh --print
# from the folder SCRIPTS on tables of apt sources trees, each with the
# package lists an `apt-get update` would have left (a Release file and an
# empty index per archive), offline.
set -euo pipefail
scripts=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arch=$(dpkg --print-architecture)

fail=0
complain() {
  echo "$*"
  fail=1
}

# The archives "downloaded" into every tree's lists: URI SUITE ORIGIN LABEL
# CODENAME COMPONENT. The Debian mirror in a comment and the disabled one are
# real Debian archives too: only apt's reading of the sources passes them over.
archives=(
  "http://deb.debian.org/debian trixie Debian Debian trixie main"
  "http://deb.debian.org/debian trixie-updates Debian Debian trixie-updates main"
  "http://deb.debian.org/debian stable Debian Debian trixie main"
  "http://deb.debian.org/debian bookworm Debian Debian bookworm main"
  "http://deb.debian.org/debian-security trixie-security Debian Debian-Security trixie-security main"
  "http://ftp.cz.debian.org/debian trixie Debian Debian trixie main"
  "http://snapshot.debian.org/archive/debian/20250520T000000Z trixie Debian Debian trixie main"
  "https://example.org/repo trixie Example Example trixie stable"
)
lists=$work/lists
mkdir -p "$lists"
for a in "${archives[@]}"; do
  read -r uri suite origin label codename component <<<"$a"
  base=$lists/$(tr / _ <<<"${uri#*://}_dists_$suite")
  printf 'Origin: %s\nLabel: %s\nSuite: %s\nCodename: %s\nComponents: %s\nArchitectures: %s\n' \
    "$origin" "$label" "$suite" "$codename" "$component" "$arch" >"${base}_InRelease"
  : >"${base}_${component}_binary-${arch}_Packages"
done

# tree: makes $tree from standard input: files, each begun by "== PATH"
# (under etc/apt); lines after "=>" go to $tree/expected.
tree() {
  local line file=
  tree=$work/tree
  rm -rf "$tree"
  mkdir -p "$tree/etc/apt/sources.list.d" "$tree/etc/apt/apt.conf.d" "$tree/var/lib/apt" \
    "$tree/var/cache/apt" "$tree/var/lib/dpkg"
  cp -r "$lists" "$tree/var/lib/apt/lists"
  : >"$tree/var/lib/dpkg/status"
  : >"$tree/expected"
  while IFS= read -r line; do
    case $line in
    "== "*) file=$tree/etc/apt/${line#== } ;;
    "=>") file=$tree/expected ;;
    *) printf '%s\n' "$line" >>"$file" ;;
    esac
  done
  cat >"$tree/apt.conf" <<CONF
Dir::Etc "$tree/etc/apt/";
Dir::State "$tree/var/lib/apt/";
Dir::State::status "$tree/var/lib/dpkg/status";
Dir::Cache "$tree/var/cache/apt/";
APT::Architecture "$arch";
APT::Architectures { "$arch"; };
CONF
}

# check NAME SUITE EXPECTED: debian-mirror.sh SUITE on the tree on standard
# input. EXPECTED is the URI printed, or "! TEXT": the script fails and its
# message holds TEXT.
check() {
  local name=$1 suite=$2 expected=$3 out status=0
  tree
  out=$(APT_CONFIG=$tree/apt.conf bash "$scripts/debian-mirror.sh" "$suite" 2>&1) || status=$?
  if [[ $expected == "! "* ]]; then
    [[ $status -eq 1 && $out == *"${expected#! }"* ]] ||
      complain "$name: expected a failure naming '${expected#! }', got status $status: $out"
  else
    [[ $status -eq 0 && $out == "$expected" ]] ||
      complain "$name: expected $expected, got status $status: $out"
  fi
}

check "deb822, a snapshot URL in a comment above each URIs" trixie-security \
  http://deb.debian.org/debian-security <<'TREE'
== sources.list.d/debian.sources
Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: trixie trixie-updates
Components: main

Types: deb
# http://snapshot.debian.org/archive/debian-security/20250520T000000Z
URIs: http://deb.debian.org/debian-security
Suites: trixie-security
Components: main
TREE

check "one-line entries with options and a trailing slash" trixie http://deb.debian.org/debian <<'TREE'
== sources.list
# deb http://ftp.cz.debian.org/debian trixie main
deb [check-valid-until=no signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian/ trixie main
deb http://deb.debian.org/debian-security trixie-security main
TREE

check "one-line and deb822 together" trixie-security http://deb.debian.org/debian-security <<'TREE'
== sources.list
deb http://deb.debian.org/debian trixie main
== sources.list.d/security.sources
Types: deb
URIs: http://deb.debian.org/debian-security
Suites: trixie-security
Components: main
TREE

check "a disabled stanza of another mirror first" trixie http://deb.debian.org/debian <<'TREE'
== sources.list.d/debian.sources
Types: deb
URIs: http://ftp.cz.debian.org/debian
Suites: trixie
Components: main
Enabled: no

Types: deb
URIs: http://deb.debian.org/debian
Suites: trixie
Components: main
TREE

check "another repository of the same codename first" trixie http://deb.debian.org/debian <<'TREE'
== sources.list
deb https://example.org/repo trixie stable
deb http://deb.debian.org/debian trixie main
TREE

check "a match only in a later sources file" trixie http://deb.debian.org/debian <<'TREE'
== sources.list.d/00-example.list
deb https://example.org/repo trixie stable
== sources.list.d/10-old.sources
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
== sources.list.d/20-debian.list
deb http://deb.debian.org/debian trixie main
deb http://deb.debian.org/debian trixie-updates main
TREE

check "a commented URIs field above the real one" trixie http://deb.debian.org/debian <<'TREE'
== sources.list.d/debian.sources
Types: deb
# URIs: http://ftp.cz.debian.org/debian
URIs: http://deb.debian.org/debian
Suites: trixie
Components: main
TREE

check "the suite written as stable" trixie http://deb.debian.org/debian <<'TREE'
== sources.list.d/debian.sources
Types: deb
URIs: http://deb.debian.org/debian
Suites: stable
Components: main
TREE

check "only another repository serves the codename" trixie \
  "! $work/tree/etc/apt/sources.list.d/example.list" <<'TREE'
== sources.list.d/example.list
deb https://example.org/repo trixie stable
== sources.list.d/debian.sources
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
TREE

check "no sources at all" trixie "! $work/tree/etc/apt/sources.list.d/*.sources" <<'TREE'
TREE

check "a mirror apt has not read yet" trixie "! apt-get update" <<'TREE'
== sources.list
deb http://ftp.de.debian.org/debian trixie main
TREE

# check_src NAME: deb-src.sh --print on the tree on standard input prints
# what follows "=>" there, with its standard input closed.
check_src() {
  local name=$1 out status=0
  tree
  out=$(APT_CONFIG=$tree/apt.conf timeout 60 bash "$scripts/deb-src.sh" --print 2>&1 </dev/null) ||
    status=$?
  [[ $status -eq 0 && $out == "$(cat "$tree/expected")" ]] ||
    complain "deb-src: $name: got status $status:
$out"
}

check_src "one-line entries only, with options; another repository passed over" <<'TREE'
== sources.list
deb https://example.org/repo trixie stable
deb [check-valid-until=no] http://deb.debian.org/debian trixie main
=>
deb-src [check-valid-until=no] http://deb.debian.org/debian trixie main
TREE

check_src "deb822 stanzas as apt counts them: comments, Enabled: no" <<'TREE'
== sources.list.d/debian.sources
# Comments alone are no stanza.

Types: deb
URIs: http://ftp.cz.debian.org/debian
Suites: trixie
Components: main
Enabled: no

Types: deb
URIs: https://example.org/repo
Suites: trixie
Components: stable

Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
=>
Types: deb-src
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: trixie trixie-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
TREE

check_src "source entries there already" <<'TREE'
== sources.list
deb http://deb.debian.org/debian trixie main
deb-src http://deb.debian.org/debian trixie main
=>
TREE

[[ $fail -eq 0 ]] && echo "apt sources OK"
exit $fail
