#!/usr/bin/env bash
# Installs a build into a temporary prefix, as a packager would, and checks
# what lands there: a program that runs, a man page that renders without
# warnings, and the licence and changelog.
#
#   bash scripts/check-install.sh BUILD-DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check-install.sh BUILD-DIR}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
problems=0
problem() { echo "install check: $*" >&2; problems=1; }

for f in bin/corvane share/man/man1/corvane.1 share/doc/corvane/LICENSE \
  share/doc/corvane/CHANGELOG.md share/doc/corvane/README.md; do
  [[ -f $prefix/$f ]] || problem "$f is not installed"
done

answer=$("$prefix/bin/corvane" -name "Yang Zhang" examples/dblp-sample.xml) || true
[[ ${answer%%$'\n'*} == '"Yang Zhang" has 133 coauthors:' ]] ||
  problem "the installed program answered: ${answer%%$'\n'*}"
# The same compressed, through a pipe: the inflater's library is found at run time.
answer=$(gzip -c examples/dblp-sample.xml | "$prefix/bin/corvane" -name "Yang Zhang" /dev/stdin) || true
[[ ${answer%%$'\n'*} == '"Yang Zhang" has 133 coauthors:' ]] ||
  problem "the installed program answered from gzip input: ${answer%%$'\n'*}"

# The man page's header names the version that CMakeLists.txt sets.
version=$(sed -n 's/^project(corvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
grep -q "^\.TH CORVANE 1 [0-9-]* \"corvane $version\"" "$prefix/share/man/man1/corvane.1" ||
  problem "the man page does not name version $version"
grep -q "^## $version " CHANGELOG.md || problem "CHANGELOG.md has no entry for $version"

page=$prefix/share/man/man1/corvane.1
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
elif command -v groff >/dev/null; then
  warnings=$(groff -man -ww -z "$page" 2>&1)
else
  warnings="neither man nor groff is installed: the man page was not rendered"
fi
[[ -z $warnings ]] || problem "the man page: $warnings"

((problems == 0)) && echo "install check: bin/corvane runs, the man page renders, version $version"
exit $problems
