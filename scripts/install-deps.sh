#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# Idempotent: packages already present are not touched. Works as root or
# through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache mold pkg-config git
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libpq-dev postgresql postgresql-contrib
  libcairo2-dev libpango1.0-dev libfontconfig-dev libsdl2-dev
  libpng-dev libjpeg-dev libgif-dev libtiff-dev zlib1g-dev
  libcurl4-openssl-dev libcups2-dev libsodium-dev
  libfreexl-dev libminizip-dev libexpat1-dev libxlsxwriter-dev python3-xlwt python3-openpyxl
  cups-daemon cups-client cups-core-drivers poppler-utils
  fonts-noto-cjk fonts-dejavu-core fonts-liberation
  opencc
  tzdata
  locales-all
  xvfb x11-utils openbox xdotool imagemagick
)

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
