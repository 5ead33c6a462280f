#!/usr/bin/env bash
# The manual pages: every function, global variable, type (struct, union
# and enum tag, typedef name) and enumeration constant that the C headers
# declare has a page in man3 of MANROOT (its own, or a ".so" link to its
# family's page) whose NAME line and SYNOPSIS name it, so that
# `man 3cellkit FIELD` and `man 3cellkit KEY_F1` open a page; every page there
# renders through man without a warning (a link page: its family's page
# does, and one link is rendered itself); every name a NAME line gives is
# declared; every page source in docs/man was built. The pages may be
# compressed (NAME.3cellkit.gz), as a Debian package holds them.
# Usage: manual_pages_test.sh SOURCE_DIR MANROOT
set -euo pipefail
src=$1
root=$2
cd "$root"
command -v man > /dev/null || { echo "man (man-db) is not installed"; exit 1; }

headers=("$src/console/include/cellkit/console.h" "$src/console/include/cellkit/constants.h"
         "$src/window/include/cellkit/window.h" "$src/entry/include/cellkit/entry.h"
         "$src/dialogs/include/cellkit/dialogs.h" "$src/prefixed/include/cellkit/cellkit.h")
declared=$(perl "$src/tests/docs/declared_names.pl" "${headers[@]}")
[ -n "$declared" ] || { echo "no declarations found in ${headers[*]}"; exit 1; }

failures=0
fail() { echo "$1"; failures=$((failures + 1)); }

# text PAGE: the page's roff, uncompressed.
text() { case $1 in *.gz) gzip -dc "$1" ;; *) cat "$1" ;; esac; }
# find_page NAME: the file of page NAME.3cellkit in man3, or nothing.
find_page() {
  local f
  for f in "man3/$1.3cellkit" "man3/$1.3cellkit.gz"; do
    if [ -f "$f" ]; then echo "$f"; fi
  done
}
# name_line PAGE: the names of the NAME section, one a line.
name_line() { text "$1" | sed -n '/^\.SH NAME$/{n;p;q}' | sed 's/ \\- .*//; s/, /\n/g'; }
# synopsis PAGE: the SYNOPSIS section's lines.
synopsis() { text "$1" | sed -n '/^\.SH SYNOPSIS$/,/^\.SH /p'; }

for name in $declared; do
  page=$(find_page "$name")
  if [ -z "$page" ]; then
    fail "$name: declared in a header, no manual page man3/$name.3cellkit (name it on the NAME line and in the SYNOPSIS of its family's page in docs/man, or give it a page)"
    continue
  fi
  target=$page
  link=$(text "$page" | sed -n 's/^\.so //p')
  if [ -n "$link" ]; then
    link=${link#man3/}
    target=$(find_page "${link%.3cellkit}")
    [ -n "$target" ] || { fail "$page: links to $link, which does not exist"; continue; }
  fi
  # (grep reads the whole page: grep -q would end the pipe early, which
  # pipefail takes for a failure on a long page.)
  name_line "$target" | grep -xF -- "$name" > /dev/null || fail "$target: its NAME line does not name $name"
  synopsis "$target" | grep -E "(^|[^A-Za-z0-9_])${name}([^A-Za-z0-9_]|$)" > /dev/null \
    || fail "$target: its SYNOPSIS does not declare $name"
done

pages=0 rendered=0
links_rendered=0
for page in man3/*.3cellkit man3/*.3cellkit.gz; do
  [ -e "$page" ] || continue
  pages=$((pages + 1))
  # A link page: its family's page is there (rendered as a page of its own);
  # one link is rendered too, to see that man follows them.
  link=$(text "$page" | sed -n 's/^\.so //p')
  if [ -n "$link" ] && ((links_rendered)); then
    link=${link#man3/}
    [ -n "$(find_page "${link%.3cellkit}")" ] || fail "$page: links to $link, which does not exist"
    continue
  fi
  if [ -n "$link" ]; then links_rendered=1; fi
  rendered=$((rendered + 1))
  # As lintian renders them: warnings on, UTF-8 output.
  if ! warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 > /dev/null) \
     || [ -n "$warnings" ]; then
    fail "$page: man reports: $warnings"
  fi
  [ -n "$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2> /dev/null)" ] || fail "$page: renders as nothing"
  text "$page" | grep '^\.so ' > /dev/null && continue
  # The overviews, of the C and of the C++ API, name no declaration.
  case ${page%.gz} in man3/cellkit.3cellkit | man3/cellkit-cpp.3cellkit) continue ;; esac
  for name in $(name_line "$page"); do
    grep -qxF -- "$name" <<< "$declared" || fail "$page: names $name, which no C header declares"
  done
done

for source in "$src"/docs/man/*.3cellkit; do
  source=${source##*/}
  [ -n "$(find_page "${source%.3cellkit}")" ] || fail "docs/man/$source: not built (listed in docs/man/CMakeLists.txt?)"
done

if ((failures)); then
  echo "$failures problems with the manual pages"
  exit 1
fi
echo "manual pages: $(wc -w <<< "$declared") declared names, each with a page; $pages pages; $rendered rendered (every page that is no link, and one link) without warnings"
