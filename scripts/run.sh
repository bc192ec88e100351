#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds the two
# programs (nothing else: no tests, no benchmarks) and starts the main
# program on its default account (or on the account file given as its
# argument).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run

# shellcheck disable=SC1091
source scripts/ccache-env.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)" --target fabrikon tablovex

# The program lies in the build's program folder, beside its language files.
exec build/release/bin/fabrikon "$@"
