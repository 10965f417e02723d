#!/usr/bin/env bash
# Builds corvane and asks the small sample bibliography with whom its most
# prolific author has written. It needs a C++20 compiler, CMake, Ninja and
# zlib (ISA-L, when installed, inflates gzip input faster); when one is
# missing it installs it on Debian as root, and otherwise says what to
# install.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v ninja >/dev/null || missing+=(ninja-build)
command -v "${CXX:-c++}" >/dev/null || missing+=(g++)
# An inflater for gzip input: ISA-L's or zlib's headers.
if ! printf '#include <isa-l/igzip_lib.h>\n' | "${CXX:-c++}" -E -x c++ - >/dev/null 2>&1 &&
  ! printf '#include <zlib.h>\n' | "${CXX:-c++}" -E -x c++ - >/dev/null 2>&1; then
  missing+=(zlib1g-dev)
fi
if ((${#missing[@]})); then
  bash scripts/install-deps.sh "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build build --target corvane

echo '$ build/cli/corvane -name "Yang Zhang" examples/dblp-sample.xml'
build/cli/corvane -name "Yang Zhang" examples/dblp-sample.xml
