#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh BUILD WORK VERSION: makes the Debian package of the build
# folder BUILD into the folder WORK, as `cpack -G DEB` does, checks that it and
# its changelog carry the project's VERSION, and has lintian check it as Debian
# would: any error or warning fails (informational tags do not).
set -euo pipefail
build=$1
work=$2
version=$3
rm -rf "$work"
mkdir -p "$work"
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
shopt -s nullglob
debs=("$work"/*.deb)
[[ ${#debs[@]} -eq 1 ]] || { echo "expected one package in $work, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}

package_version=$(dpkg-deb -f "$deb" Version)
[[ "$package_version" == "$version" ]] || { echo "package version $package_version, not $version"; exit 1; }
changelog=$(dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/terkolo/changelog.gz | gzip -dc)
[[ "${changelog%%$'\n'*}" == "terkolo ($version) "* ]] ||
  { echo "the changelog's top entry is not $version: ${changelog%%$'\n'*}"; exit 1; }
# Overrides would hide tags; the package ships none.
if dpkg-deb -c "$deb" | grep -q 'lintian/overrides'; then
  echo "the package carries lintian overrides"
  exit 1
fi

lintian --fail-on error,warning --display-info "$deb"
echo "lintian: no error, no warning on $(basename "$deb")"
