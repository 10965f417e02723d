#!/usr/bin/env bash
# Builds and runs every test: the native Linux build, the macOS profile
# built natively, the i386 Linux deliverable (-m32, run under qemu-i386
# where the kernel cannot run it), and a sanitizer build; then checks that
# the committed generated tables are what the generator makes.
#
#   bash scripts/test.sh            everything
#   bash scripts/test.sh native     one configuration: native, macos, i386 or sanitize
#   bash scripts/test.sh layers     only the check that no #include runs up the layers
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

configure_and_test() {
  local name=$1; shift
  echo "=== $name"
  cmake -S . -B "build-test/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
  cmake --build "build-test/$name" -j "$jobs"
  ctest --test-dir "build-test/$name" --output-on-failure -j "$jobs"
}

want=${1:-all}
run() { [[ $want == all || $want == "$1" ]]; }

if run layers; then echo "=== layers"; python3 scripts/check_layers.py; fi
if run native; then configure_and_test native -DCORVANE_PROFILE=linux; fi
if run macos; then configure_and_test macos -DCORVANE_PROFILE=macos; fi
if run i386; then
  configure_and_test i386 -DCORVANE_PROFILE=linux -DCORVANE_M32=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v qemu-i386)"
fi
if run sanitize; then
  configure_and_test sanitize -DCORVANE_PROFILE=linux -DCORVANE_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
if run tables; then
  echo "=== generated tables"
  npm ci --prefix tools --no-audit --no-fund --silent
  node tools/gen-tables.mjs --check
fi
