#!/usr/bin/env bash
# Installs what is missing, builds the main program and starts it on its
# default account (or on the account file given as its argument).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# shellcheck disable=SC1091
source scripts/ccache-env.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

# The program lies in the build's program folder, beside its language files.
exec build/release/bin/fabrikon "$@"
