#!/usr/bin/env bash
# The README's first programs are the files that the build compiles and the
# end-to-end tests Hello.* run, as they stand: the C block under "## A first
# program" must be examples/hello/hello.c byte for byte, and its C++ block
# examples/hello/hello.cpp.
# Usage: readme_program_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
failures=0
# shown LANGUAGE: the first block of that language under "## A first program".
shown() {
  awk -v fence="\`\`\`$1" '/^## A first program$/ { section = 1; next }
             /^## / { section = 0 }
             section && $0 == fence { block = 1; next }
             block && /^```$/ { exit }
             block { print }' README.md
}
for pair in c:examples/hello/hello.c cpp:examples/hello/hello.cpp; do
  language=${pair%%:*} file=${pair#*:}
  text=$(shown "$language")
  if [ -z "$text" ]; then
    echo "README.md: no $language block under \"## A first program\" (it shows $file)"
    failures=$((failures + 1))
  elif [ "$text" != "$(cat "$file")" ]; then
    echo "README.md's first $language program differs from $file (< README, > file):"
    diff <(printf '%s\n' "$text") "$file" || true
    failures=$((failures + 1))
  else
    echo "README.md's first $language program is $file ($(wc -l < "$file") lines)"
  fi
done
exit $((failures > 0))
