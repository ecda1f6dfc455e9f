#!/usr/bin/env bash
# Installs the Debian packages named as arguments when any of them is missing.
# Sourced by run.sh and test.sh; quick when everything is already there.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "Missing packages: ${missing[*]}; run this as root or install sudo." >&2
      return 1
    fi
  fi
  echo "Installing: ${missing[*]}" >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Generates a locale that uses a decimal comma, so that the number tests can prove that texts do not
# depend on the C library's locale.
ensure_comma_locale() {
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    return 0
  fi
  local sudo=()
  [ "$(id -u)" -ne 0 ] && command -v sudo >/dev/null 2>&1 && sudo=(sudo)
  "${sudo[@]}" localedef -i de_DE -c -f UTF-8 de_DE.UTF-8 || echo "Could not generate de_DE.UTF-8." >&2
}

QUARLINT_RUN_PACKAGES=(cmake ninja-build g++ qt6-base-dev libgl-dev libfftw3-dev)
QUARLINT_TEST_PACKAGES=("${QUARLINT_RUN_PACKAGES[@]}" python3 libgtest-dev libgmock-dev libbenchmark-dev clang
  libclang-rt-14-dev locales python3-numpy)
