#!/usr/bin/env bash
# Installs what is missing, builds the main program and starts it on its
# default account.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake --preset release
cmake --build --preset release -j "$(nproc)"

if [ ! -x build/release/apps/fabrikon/fabrikon ]; then
  echo "Fabrikon: the main program is not built yet (its application shell does not exist); nothing to start." >&2
  exit 1
fi
exec build/release/apps/fabrikon/fabrikon "$@"
