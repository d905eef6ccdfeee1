#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check_links.sh SOURCE: the README and the documents in docs/ point only at
# what exists in the checkout at SOURCE: every relative link at a file or
# folder, every #anchor at a heading of the file it names (anchors made as
# GitHub makes them), every `bash X` command at a script, and every path of
# the project's own folders named in code at a file or folder.
set -euo pipefail
# Anchors keep letters beyond ASCII, lower-cased: that needs a UTF-8 locale,
# whatever the caller's is.
export LC_ALL=C.UTF-8
unset LANGUAGE
cd "$1"

[[ $(printf 'ÁB' | sed 's/.*/\L&/') == 'áb' ]] ||
  { echo "the C.UTF-8 locale is missing: cannot read the documents"; exit 1; }

# The project's own top folders: a path in code that starts with one of them
# names something of the checkout (build folders and the Debian package's
# debian/ are not among them).
own_folders='(\.ci|app|bench|cmake|controls|docs|engine|packaging|resources|scripts|tests|tools|ui)'

fail=0
complain() { echo "$*"; fail=1; }

# The text outside fenced code blocks.
prose() { awk '/^ ? ? ?```/ { fence = !fence; next } !fence' "$1"; }

# The anchors of a file's headings: lower case, links reduced to their text,
# punctuation dropped, each space a hyphen; a repeated one gets -1, -2, ...
anchors() {
  prose "$1" | sed -nE 's/^ {0,3}#+ +//p' | sed -E 's/ +#* *$//' |
    sed -E 's/\[([^]]*)\]\([^)]*\)/\1/g; s/.*/\L&/; s/[^[:alnum:] _-]//g; s/ /-/g' |
    awk '{ n = seen[$0]++; print n ? $0 "-" n : $0 }'
}

check_link() {
  local file=$1 target=$2 path anchor resolved
  target=${target%% *}  # a title after the address
  target=${target#<} target=${target%>}
  [[ $target =~ ^[A-Za-z][A-Za-z0-9+.-]*: ]] && return  # https:, mailto:
  path=${target%%#*}
  anchor=
  [[ $target == *#* ]] && anchor=${target#*#}
  if [[ -z $path ]]; then
    resolved=$file
  else
    resolved=$(dirname "$file")/$path
    [[ -e $resolved ]] || { complain "$file: link to $target: no such file"; return; }
  fi
  [[ -z $anchor ]] && return
  if [[ ! -f $resolved || $resolved != *.md ]]; then
    complain "$file: link to $target: no headings in $resolved"
  elif ! anchors "$resolved" | grep -qxF -- "$anchor"; then
    complain "$file: link to $target: no heading with the anchor '$anchor' in $resolved"
  fi
}

for file in README.md docs/*.md; do
  [[ -f $file ]] || { complain "missing: $file"; continue; }

  # Inline links and images, [text](target), and reference definitions.
  while IFS= read -r target; do
    check_link "$file" "$target"
  done < <(prose "$file" | grep -oE '\]\([^)]*\)' | sed -E 's/^\]\((.*)\)$/\1/'
    prose "$file" | sed -nE 's/^ {0,3}\[[^]]+\]: *([^ ]+).*/\1/p')

  # Code may wrap across lines: read the whole file as one line.
  text=$(tr '\n' ' ' <"$file")
  while IFS= read -r script; do
    [[ -f $script ]] || complain "$file: 'bash $script': no such script"
  done < <(grep -oE 'bash +[A-Za-z0-9_.][A-Za-z0-9_./-]*/[A-Za-z0-9_./-]+' <<<"$text" |
    sed -E 's/^bash +//' | sort -u)
  while IFS= read -r named; do
    # In the unpacked Debian source package packaging/debian/ is debian/.
    [[ -e $named || ($named == packaging/debian* && ! -e packaging/debian && -e debian${named#packaging/debian}) ]] ||
      complain "$file: '$named' named in code: no such file or folder"
  done < <(grep -oE '`[^`]+`' <<<"$text" | tr -s '` ' '\n\n' |
    grep -E "^$own_folders/[A-Za-z0-9_./-]*\$" | sed -E 's/[.]$//' | sort -u || true)
done

[[ $fail -eq 0 ]] && echo "documentation links OK"
exit $fail
