#!/usr/bin/env bash
# Every manual page's EXAMPLES section is a whole program that compiles and
# links against the toolkit: as C (C99, pedantic, every warning an error,
# string literals const) and as C++17 (pedantic, -Wall's warnings errors).
# A program that includes a C++ header (<cellkit/....hpp>, <string>) is C++
# and is compiled as C++ only. The pages are those in docs/man.
# Usage: manual_examples_test.sh SOURCE_DIR CC CXX "FLAGS" LIBRARY...
#   FLAGS: the build's compile and link flags (a sanitizer's, say), also
#   given to each compile and link here; LIBRARY: the toolkit's libraries,
#   each before the ones it uses. The headers are those of every layer's
#   include folder.
set -euo pipefail
src=$1 cc=$2 cxx=$3
read -r -a flags <<< "$4"
shift 4
libraries=("$@" -lstdc++ -lpthread -lm)
includes=()
for dir in "$src"/*/include; do includes+=(-I"$dir"); done
c_options=(-std=c99 -pedantic-errors -Wall -Wextra -Wwrite-strings -Werror)
# Not -Wextra for C++: it takes `DIALOG_OPTIONS o = {0};`, the C idiom a
# header may teach, for a missing initializer.
cxx_options=(-std=c++17 -pedantic-errors -Wall -Werror)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check PAGE: extracts the page's program and builds it each way it is
# written for; prints one line saying what went wrong, with the compiler's
# words below it, or nothing.
check() {
  local page=$1 name dir program
  name=${page##*/}
  name=${name%.3cellkit}
  dir=$work/$name
  mkdir "$dir"
  if ! perl tests/docs/man_example.pl "$page" > "$dir/program" 2> "$dir/why"; then
    cat "$dir/why"
    return
  fi
  program=$dir/program
  # build LANGUAGE COMPILER OPTIONS...: compiles and links the program.
  build() {
    local language=$1 compiler=$2
    shift 2
    if ! "$compiler" -x "$language" "$@" "${flags[@]}" "${includes[@]}" -c "$program" -o "$dir/$language.o" \
           > "$dir/out" 2>&1; then
      echo "$page: its example does not compile as $language ($compiler $*):"
      sed 's/^/    /' "$dir/out" | head -20
    elif ! "$compiler" "${flags[@]}" "$dir/$language.o" "${libraries[@]}" -o "$dir/$language" > "$dir/out" 2>&1; then
      echo "$page: its example compiles as $language but does not link:"
      sed 's/^/    /' "$dir/out" | head -20
    fi
  }
  if grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^.>]+|[^>]*\.hpp)>' "$program"; then
    build c++ "$cxx" "${cxx_options[@]}"
  else
    build c "$cc" "${c_options[@]}"
    build c++ "$cxx" "${cxx_options[@]}"
  fi
}

cd "$src"
pages=(docs/man/*.3cellkit)
failures=0
for page in "${pages[@]}"; do
  check "$page" > "$work/${page##*/}.report" &
  # At most four builds at once.
  while (($(jobs -rp | wc -l) >= 4)); do wait -n; done
done
wait
for page in "${pages[@]}"; do
  report=$work/${page##*/}.report
  if [ -s "$report" ]; then
    cat "$report"
    failures=$((failures + 1))
  fi
done
if ((failures)); then
  echo "$failures of ${#pages[@]} manual pages: the example is not a whole program that builds (above)"
  exit 1
fi
echo "manual pages: ${#pages[@]} examples, each a whole program that builds as C and C++ (or C++ alone)"
