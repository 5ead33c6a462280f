#!/usr/bin/env bash
# The set-up's package check against stand-ins for dpkg-query, apt-get, id
# and sudo: what it installs, and the one line it prints when it may not.
set -u
packages_sh=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
failures=0

# dpkg-query -W -f=FORMAT PKG: the status held in $STATE/PKG, as dpkg prints
# it; a package dpkg never heard of is an error.
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
pkg=${!#}
[ -f "$STATE/$pkg" ] || { echo "dpkg-query: no packages found matching $pkg" >&2; exit 1; }
cat "$STATE/$pkg"
STUB
# apt-get: logs its arguments; install marks the packages installed.
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $*" >> "$STATE/log"
if [ "$1" = install ]; then
  for a in "$@"; do
    case $a in install|-*) ;; *) [ -n "${APT_BROKEN:-}" ] || echo installed > "$STATE/$a" ;; esac
  done
  [ -z "${APT_BROKEN:-}" ] || { echo "E: Unable to locate package" >&2; exit 100; }
fi
STUB
cat > "$work/bin/id" <<'STUB'
#!/usr/bin/env bash
echo "$FAKE_UID"
STUB
cat > "$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
[ "$FAKE_SUDO" = ok ] || { echo "sudo: a password is required" >&2; exit 1; }
[ "$1" = -n ] && shift
echo "sudo $*" >> "$STATE/log"
exec "$@"
STUB
chmod +x "$work/bin/"*

# run NAME UID SUDO EXPECTED_STATUS: need_packages cmake libvterm-dev tmux
# with the state already set up in $STATE; leaves its output in $out/$err.
run() {
  export FAKE_UID=$2 FAKE_SUDO=$3
  set +e
  out=$(PATH="$work/bin:$PATH" bash -c '. "$1"; need_packages cmake libvterm-dev tmux' \
        tools/test "$packages_sh" 2>"$work/err")
  status=$?
  set -e
  err=$(cat "$work/err")
  if [ "$status" -ne "$4" ]; then
    echo "FAIL $1: status $status, expected $4; stdout: $out; stderr: $err"
    failures=$((failures + 1))
  fi
}
check() {  # check NAME CONDITION-DESCRIPTION COMMAND...
  local name=$1 what=$2
  shift 2
  if ! "$@"; then
    echo "FAIL $name: $what"
    echo "  stdout: $out"; echo "  stderr: $err"; echo "  log: $(cat "$STATE/log" 2>/dev/null)"
    failures=$((failures + 1))
  fi
}
fresh() {  # fresh STATUS-OF-libvterm-dev (empty: unknown to dpkg)
  export STATE=$work/state.$RANDOM
  mkdir -p "$STATE"
  echo installed > "$STATE/cmake"
  echo installed > "$STATE/tmux"
  [ -z "$1" ] || echo "$1" > "$STATE/libvterm-dev"
}
logged() { grep -qx -- "$1" "$STATE/log" 2>/dev/null; }
one_line() { [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ]; }

fresh installed
run all-there 1000 no 0
check all-there "apt-get not called" test ! -e "$STATE/log"
check all-there "nothing printed" test -z "$out$err"

for status in "" not-installed config-files; do
  name="missing(${status:-unknown})"
  fresh "$status"
  run "$name" 1000 no 1
  check "$name" "one line" one_line
  check "$name" "names the exact command" \
    test "$err" = "tools/test: missing packages; install them with: sudo apt-get install -y libvterm-dev"
  check "$name" "apt-get not called" test ! -e "$STATE/log"
done

fresh ""
run as-root 0 no 0
check as-root "updates the lists" logged "apt-get update -qq"
check as-root "installs only what is missing" \
  logged "apt-get install -y -qq --no-install-recommends libvterm-dev"
check as-root "installed afterwards" grep -qx installed "$STATE/libvterm-dev"

fresh config-files
run with-sudo 1000 ok 0
check with-sudo "through sudo" logged "sudo apt-get install -y -qq --no-install-recommends libvterm-dev"

fresh ""
APT_BROKEN=1 run install-fails 0 no 1
check install-fails "says what did not install, last" \
  test "$(tail -n 1 <<< "$err")" = "tools/test: libvterm-dev did not install; install with: apt-get install -y libvterm-dev"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "need_packages: all cases passed"
