#!/usr/bin/env bash
# Installs what is missing, builds every target with the sanitizer preset and
# runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# shellcheck disable=SC1091
source scripts/ccache-env.sh
JOBS="${JOBS:-$(nproc)}"

build_start=$SECONDS
cmake --preset asan
cmake --build --preset asan -j "$JOBS"
build_seconds=$((SECONDS - build_start))

# Private PostgreSQL server for the tests that need one (see scripts/pg-test-server.sh).
if [ -f scripts/pg-test-server.sh ]; then
  # shellcheck disable=SC1091
  source scripts/pg-test-server.sh
  trap pg_test_server_stop EXIT
  pg_test_server_start
fi

# Private CUPS scheduler for the printing tests (see scripts/cups-test-server.sh).
if [ -f scripts/cups-test-server.sh ]; then
  # shellcheck disable=SC1091
  source scripts/cups-test-server.sh
  trap 'cups_test_server_stop; pg_test_server_stop 2> /dev/null || true' EXIT
  cups_test_server_start
fi

tests_start=$SECONDS
status=0
ctest --preset asan -j "$JOBS" || status=$?
tests_seconds=$((SECONDS - tests_start))
echo "Wall time: build ${build_seconds} s, tests ${tests_seconds} s"
exit "$status"
