#!/usr/bin/env bash
# Installs what is missing, builds every target with the sanitizer preset and
# runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
JOBS="${JOBS:-$(nproc)}"

cmake --preset asan
cmake --build --preset asan -j "$JOBS"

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

ctest --preset asan -j "$JOBS"
