#!/usr/bin/env bash
# Checks the layout of the sources: the C++ files of the folders below
# against .clang-format, and every tracked text file against .editorconfig
# (LF line ends, a final newline, no trailing blanks, no tabs).
#
#   bash scripts/check-format.sh [CLANG-FORMAT]     check, print what differs
#   bash scripts/check-format.sh --fix [CLANG-FORMAT] reformat those C++ files
#
# clang-format's output changes between its major versions; the check is
# pinned to the version .clang-format was written for and skips the C++ part,
# with a note, under another one.
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders whose C++ files must follow .clang-format: every library of
# layers.txt, the tests and the fuzz targets (generated tables are .inc files
# and stay as the generator writes them).
mapfile -t checked_folders < <(grep -E '^[a-z]' layers.txt)
checked_folders+=(tests fuzz)
clang_format_version=14

fix=0
if [[ ${1:-} == --fix ]]; then fix=1; shift; fi
cf=${1:-$(command -v clang-format-$clang_format_version || command -v clang-format || echo clang-format)}
status=0

# --- .editorconfig --------------------------------------------------------------
# Byte-exact inputs (real DBLP excerpts, fuzz inputs, the sample) are exempt.
while IFS= read -r -d '' f; do
  case $f in tests/data/* | fuzz/corpus/* | examples/*) continue ;; esac
  grep -Iq . "$f" || continue  # binary or empty
  problems=()
  grep -q $'\r' "$f" && problems+=("CR line ends")
  grep -q $'\t' "$f" && problems+=("tabs")
  grep -qE '[[:blank:]]+$' "$f" && problems+=("trailing blanks")
  [[ $(tail -c 1 "$f" | od -An -c | tr -d ' ') == '\n' ]] || problems+=("no final newline")
  if ((${#problems[@]})); then
    echo "$f: $(IFS=,; echo "${problems[*]}")"
    status=1
  fi
done < <(git ls-files -z)

# --- .clang-format --------------------------------------------------------------
version=$("$cf" --version 2>/dev/null | sed -n 's/.*clang-format version \([0-9]*\).*/\1/p')
if [[ $version != "$clang_format_version" ]]; then
  echo "check-format: C++ layout not checked: needs clang-format $clang_format_version," \
    "found '${version:-none}' ($cf)"
  exit $status
fi
mapfile -t files < <(git ls-files -- "${checked_folders[@]/%//*.cpp}" "${checked_folders[@]/%//*.h}")
for f in "${files[@]}"; do
  if ((fix)); then
    "$cf" -i --style=file "$f"
  elif ! "$cf" --style=file "$f" | diff -u --label "$f" --label "$f (clang-format)" "$f" -; then
    status=1
  fi
done
((status == 0)) && echo "check-format: ${#files[@]} C++ files in ${checked_folders[*]} and every text file are in order"
exit $status
