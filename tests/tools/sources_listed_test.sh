#!/usr/bin/env bash
# Every C and C++ source of the tree is named in the CMakeLists.txt of its
# folder or of a folder above it (by its path from there): the build lists
# its sources one by one, and a file left out would silently not be built
# (a test file left out, silently not run).
set -u
cd "$1" || exit 1

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.c' '*.cpp')
else
  mapfile -t files < <(find . -path ./build -prune -o \( -name '*.c' -o -name '*.cpp' \) -print | sed 's|^\./||')
fi

missing=0
for file in "${files[@]}"; do
  dir=$(dirname "$file")
  listed=0
  while :; do
    lists=$dir/CMakeLists.txt
    [ "$dir" = . ] && lists=CMakeLists.txt
    rel=${file#"$dir"/}
    if [ -f "$lists" ] && grep -qE "(^|[[:space:](])$(sed 's/[.]/[.]/g' <<< "$rel")($|[[:space:])])" "$lists"; then
      listed=1
      break
    fi
    [ "$dir" = . ] && break
    dir=$(dirname "$dir")
  done
  if ((!listed)); then
    echo "$file: named in no CMakeLists.txt on its way up to the top: add it to its target's list"
    missing=$((missing + 1))
  fi
done
echo "${#files[@]} sources, $missing not listed"
((missing == 0))
