#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Windows program's folder as users get it: every DLL that the program or
# any DLL beside it imports is either in the folder or one that Windows itself
# provides; all of them use one C runtime, the Universal C Runtime (never the
# old msvcrt.dll beside it); none carries symbols or debugging sections.
#   check_deployed.sh folder
set -euo pipefail
dir=$1
objdump=${OBJDUMP:-x86_64-w64-mingw32ucrt-objdump}

# DLLs that come with Windows 10 and 11.
system='^(kernel32|user32|gdi32|shell32|advapi32|ole32|oleaut32|comdlg32|comctl32|ws2_32|mpr|
netapi32|userenv|version|winmm|imm32|dwmapi|uxtheme|shlwapi|setupapi|wtsapi32|authz|bcrypt|crypt32|
ntdll|secur32|shcore|d3d9|d3d11|d3d12|dxgi|dwrite|d2d1|winspool\.drv|msvcrt|ucrtbase|
api-ms-win-[a-z0-9-]+|opengl32|glu32|propsys|rpcrt4|iphlpapi|dnsapi|crypt32|wintrust|powrprof)(\.dll)?$'
system=${system//$'\n'/}

shopt -s nullglob nocaseglob globstar
status=0
checked=0
ucrt=0
for module in "$dir"/*.exe "$dir"/**/*.dll; do
  checked=$((checked + 1))
  relative=${module#"$dir"/}
  imports=$("$objdump" -p "$module" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if grep -qix 'msvcrt.dll' <<<"$imports"; then
    echo "$relative uses msvcrt.dll, not the Universal C Runtime"
    status=1
  fi
  grep -qiE '^(api-ms-win-crt-|ucrtbase)' <<<"$imports" && ucrt=$((ucrt + 1))
  # Counted, not just matched: grep -q would end objdump early, and pipefail
  # would take that for no match.
  if (($("$objdump" -h "$module" | grep -c '[[:space:]]\.debug') +
    $("$objdump" -t "$module" | grep -cE '^\[ *[0-9]+\]') > 0)); then
    echo "$relative is not stripped"
    status=1
  fi
  while read -r name; do
    lower=${name,,}
    [[ $lower =~ $system ]] && continue
    if [[ -z $(find "$dir" -maxdepth 1 -iname "$name" -print -quit) ]]; then
      echo "$relative imports $name, which is neither beside it nor part of Windows"
      status=1
    fi
  done <<<"$imports"
done
if ((checked == 0)); then
  echo "no program in $dir"
  exit 1
fi
if ((ucrt == 0)); then
  echo "nothing in $dir uses the Universal C Runtime"
  status=1
fi
echo "$checked modules checked in $dir, $ucrt of them on the Universal C Runtime"
exit $status
