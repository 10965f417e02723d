#!/usr/bin/env bash
# Installs what is missing, builds corvane, and asks the small sample
# bibliography with whom its most prolific author has written.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF >/dev/null
cmake --build build --target corvane

echo '$ build/cli/corvane -name "Yang Zhang" examples/dblp-sample.xml'
build/cli/corvane -name "Yang Zhang" examples/dblp-sample.xml
