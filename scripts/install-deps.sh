#!/usr/bin/env bash
# Installs what building and testing corvane needs, from Debian's packages
# and (for the table check) the npm registry. Safe to run again: it installs
# only what is missing. Needs root for apt-get.
set -euo pipefail

packages=(
  cmake ninja-build g++        # the build
  googletest                   # GoogleTest sources, built along with the tests
  g++-multilib                 # the i386 build (-m32)
  qemu-user                    # runs the i386 tests where the kernel cannot
  python3                      # the command-line case runner
  nodejs npm                   # regenerating and checking the generated tables
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node.js may come from elsewhere than Debian; a working node and npm will do.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs/}"); missing=("${missing[@]/npm/}")
fi
read -r -a missing <<<"${missing[*]}"

if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
