#!/usr/bin/env bash
# Builds corvane and asks the small sample bibliography with whom its most
# prolific author has written. It needs a C++20 compiler, CMake and Ninja;
# when one is missing it installs it on Debian as root, and otherwise says
# what to install.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v "${CXX:-c++}" >/dev/null || missing+=(g++)
if ((${#missing[@]})); then
  bash scripts/install-deps.sh "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build build --target corvane

echo '$ build/cli/corvane -name "Yang Zhang" examples/dblp-sample.xml'
build/cli/corvane -name "Yang Zhang" examples/dblp-sample.xml
