#!/usr/bin/env bash
# Installs the Debian packages the programs and the tests need.
#
#   scripts/install-deps.sh run    what building and running the two programs need
#   scripts/install-deps.sh test   that and what the tests need on top (the default)
#
# Idempotent: packages already present are not touched. Works as root or
# through sudo.
set -euo pipefail

SET="${1:-test}"
case "$SET" in
  run | test) ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

# Building (the configuration also looks for googletest and Google
# Benchmark) and running the programs.
PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libpq-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev libsdl2-dev
  libpng-dev libjpeg-dev libgif-dev libtiff-dev zlib1g-dev
  libcurl4-openssl-dev libcups2-dev libsodium-dev
  libfreexl-dev libminizip-dev libexpat1-dev libxlsxwriter-dev
  fonts-noto-cjk fonts-dejavu-core fonts-liberation
  opencc
  tzdata
)
# The tests: the fuzz preset's compiler, a private PostgreSQL server and
# CUPS scheduler, the workbook tools, every locale, and the virtual display
# with its window manager and input and picture tools.
if [ "$SET" = test ]; then
  PACKAGES+=(
    clang libclang-rt-14-dev
    postgresql postgresql-contrib
    python3-xlwt python3-openpyxl
    cups-daemon cups-client cups-core-drivers poppler-utils
    locales-all
    xvfb x11-utils openbox xdotool imagemagick
  )
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
