#!/usr/bin/env bash
# Checks that the program holds every runtime class its data creates by
# name: the classes the default form layouts of a new account name
# (account/schema/form_layouts.txt, third column) and the view classes of
# the main window's command table (shell/MainCommandTable.cpp). A class
# that the sources define (outside tests) must be linked into the program,
# which its start-up registration ensures; a named class that no source
# defines belongs to a module not built yet and is only counted. The
# benchmarks' stand-ins, like the tests', do not count as defined.
#
# Usage: check-linked-classes.sh <fabrikon executable> <source folder>
set -uo pipefail

PROGRAM="$1"
SRC="$2"

named=$( {
  grep -v '^--' "$SRC/account/schema/form_layouts.txt" | awk -F'\t' 'NF == 20 { print $3 }'
  grep -oE '"C[A-Z][A-Za-z0-9_]*"' "$SRC/shell/MainCommandTable.cpp" | tr -d '"'
} | sort -u)
defined=$(grep -rhoE --include='*.cpp' --exclude-dir=tests --exclude-dir=bench --exclude-dir=build \
  'IMPLEMENT_(DYNAMIC|DYNCREATE|SERIAL)\(C[A-Za-z0-9_]+' "$SRC" | sed -E 's/.*\(//' | sort -u)
linked=$(nm -C "$PROGRAM" | grep -oE '(C[A-Za-z0-9_]+)::class\1$' | sed -E 's/::.*//' | sort -u)

missing=$(comm -12 <(echo "$named") <(echo "$defined") | comm -23 - <(echo "$linked"))
checked=$(comm -12 <(echo "$named") <(echo "$defined") | wc -l)
unbuilt=$(comm -23 <(echo "$named") <(echo "$defined") | wc -l)
echo "$checked named classes defined by the sources, $unbuilt of modules not built yet"
if [ -n "$missing" ]; then
  echo "FAIL: named but not linked into the program:" $missing
  exit 1
fi
[ "$checked" -gt 20 ] || { echo "FAIL: too few named classes found; the lists were not read"; exit 1; }
echo "PASS"
