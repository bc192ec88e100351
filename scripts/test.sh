#!/usr/bin/env bash
# Installs what is missing, builds every target with the sanitizer preset and
# runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

# shellcheck disable=SC1091
source scripts/ccache-env.sh
JOBS="${JOBS:-$(nproc)}"

display_pid=""
thp_file=/sys/kernel/mm/transparent_hugepage/enabled
thp_before=""
stop_servers() {
  [ -n "$display_pid" ] && kill "$display_pid" 2> /dev/null || true
  cups_test_server_stop 2> /dev/null || true
  pg_test_server_stop 2> /dev/null || true
  if [ -n "$thp_before" ]; then
    echo "$thp_before" > "$thp_file" 2> /dev/null || true
  fi
  return 0
}
trap stop_servers EXIT

# Transparent huge pages for this run, only when asked (FAB_HUGE_PAGES=1):
# the setting is the whole machine's. Every compiler run and every test
# process under the sanitizers maps and touches hundreds of megabytes afresh
# (a PDF print alone copies the CJK font's 16 MB outline table twice), and on a
# virtual machine each 4 KiB page fault is dear: with huge pages for all
# memory the same build and tests take markedly less time. Where the script
# may change the setting (as root), it does so for the run and puts the old
# value back at the end.
if [ "${FAB_HUGE_PAGES:-0}" = 1 ] && [ -w "$thp_file" ]; then
  thp_current=$(sed -E 's/.*\[([a-z]+)\].*/\1/' "$thp_file")
  if [ "$thp_current" != always ] && echo always > "$thp_file" 2> /dev/null; then
    thp_before=$thp_current
    echo "Transparent huge pages: always for this run (was $thp_before)"
  fi
fi

build_start=$SECONDS
cmake --preset asan
cmake --build --preset asan -j "$JOBS"
build_seconds=$((SECONDS - build_start))

# Private PostgreSQL server for the tests that need one (see scripts/pg-test-server.sh).
if [ -f scripts/pg-test-server.sh ]; then
  # shellcheck disable=SC1091
  source scripts/pg-test-server.sh
  pg_test_server_start
fi

# Private CUPS scheduler for the printing tests (see scripts/cups-test-server.sh).
if [ -f scripts/cups-test-server.sh ]; then
  # shellcheck disable=SC1091
  source scripts/cups-test-server.sh
  cups_test_server_start
fi

tests_start=$SECONDS
# The tests on a virtual display (label "display": the roads and the
# programs' own window tests) mostly wait for the program they drive, so
# they run in a second ctest beside the others, a few at a time, instead of
# holding a processor slot each; their output follows the others' at the end.
# On a small machine they are the longer of the two runs (a road waits about
# four fifths of its time), so three go at once there.
DISPLAY_JOBS="${DISPLAY_JOBS:-$((JOBS > 6 ? JOBS / 2 : 3))}"
display_log="build/asan/display-tests.log"
# Each run writes its tests' times to a JUnit file of its own (the two
# share the build folder's Testing/ log).
main_junit="$PWD/build/asan/tests.xml"
display_junit="$PWD/build/asan/display-tests.xml"
rm -f "$main_junit" "$display_junit"
ctest --preset asan -j "$DISPLAY_JOBS" -L display --output-junit "$display_junit" > "$display_log" 2>&1 &
display_pid=$!
status=0
ctest --preset asan -j "$JOBS" -LE display --output-junit "$main_junit" || status=$?
display_status=0
wait "$display_pid" || display_status=$?
display_pid=""
echo "--- tests on a virtual display ---"
cat "$display_log"
[ "$display_status" -eq 0 ] || status=$display_status
tests_seconds=$((SECONDS - tests_start))
echo "Wall time: build ${build_seconds} s, tests ${tests_seconds} s"
echo "Longest tests:"
# awk reads the whole sorted list: a reader that stopped after five lines
# could end sort with SIGPIPE, which pipefail and set -e would make the
# command's exit status although every test passed.
sed -n 's/.*<testcase name="\([^"]*\)"[^>]* time="\([0-9.]*\)".*/\2 \1/p' \
  "$main_junit" "$display_junit" 2> /dev/null | sort -rn |
  awk 'NR <= 5 { printf "  %7.1f s  %s\n", $1, $2 }'
exit "$status"
