# Sourced by the set-up scripts: need_packages PKG... makes sure that the
# Debian packages are installed, installing the missing ones with apt-get
# when it can (as root, or through sudo without a password). Otherwise it
# prints one line naming the apt-get command to run and exits with status 1.

# installed PKG: true when dpkg reports PKG installed. A removed package can
# still be known to dpkg (status "config-files" or "not-installed") and
# dpkg-query then succeeds, so the status itself is what counts.
installed() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null) || return 1
  grep -qx installed <<< "$status"
}

need_packages() {
  local me=$0 missing=() p
  if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "$me: not a Debian system: make sure these are installed: $*" >&2
    return 0
  fi
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0

  local sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo_cmd=(sudo)
    else
      echo "$me: missing packages; install them with: sudo apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  echo "$me: installing ${missing[*]}"
  # The package lists of a fresh machine can be absent or old.
  "${sudo_cmd[@]}" apt-get update -qq || true
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" || true
  local failed=()
  for p in "${missing[@]}"; do
    installed "$p" || failed+=("$p")
  done
  if ((${#failed[@]})); then
    echo "$me: ${failed[*]} did not install; install with: apt-get install -y ${failed[*]}" >&2
    exit 1
  fi
}
