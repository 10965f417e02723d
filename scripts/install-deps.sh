#!/usr/bin/env bash
# Installs Debian packages that building and testing corvane use, those of
# them not installed yet, with apt-get.
#
#   bash scripts/install-deps.sh            everything the tests can use
#   bash scripts/install-deps.sh PKG...     these packages only
#
# It changes nothing where it cannot: without root or without apt-get it
# names the missing packages and exits with status 1. scripts/quickstart.sh
# and scripts/test.sh call it only for what they find missing.
set -euo pipefail

if (($# == 0)); then
  set -- cmake ninja-build g++ python3 \
    googletest libisal-dev zlib1g-dev \
    g++-multilib qemu-user lib32z1-dev \
    clang libc++-dev libc++abi-dev libclang-rt-dev clang-format \
    man-db groff-base \
    nodejs npm
fi

missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

if [[ $(id -u) -ne 0 ]] || ! command -v apt-get >/dev/null; then
  echo "missing: ${missing[*]} (Debian package names); install them, or run this as root on Debian" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
