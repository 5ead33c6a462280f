#!/usr/bin/env bash
# The README's first program is examples/hello/hello.c as it stands, the
# file that the build compiles and the end-to-end test Hello.* runs: the C
# block under "## A first program" must be that file, byte for byte.
# Usage: readme_program_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
shown=$(awk '/^## A first program$/ { section = 1; next }
             /^## / { section = 0 }
             section && /^```c$/ { block = 1; next }
             block && /^```$/ { exit }
             block { print }' README.md)
[ -n "$shown" ] || { echo "README.md: no C block under \"## A first program\""; exit 1; }
if [ "$shown" != "$(cat examples/hello/hello.c)" ]; then
  echo "README.md's first program differs from examples/hello/hello.c (< README, > file):"
  diff <(printf '%s\n' "$shown") examples/hello/hello.c || true
  exit 1
fi
echo "README.md's first program is examples/hello/hello.c ($(wc -l < examples/hello/hello.c) lines)"
