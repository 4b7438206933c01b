#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing,
# and the packages named as arguments (test.sh names the tools only the tests use).
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libtinyxml-dev libvorbisidec-dev libvorbis-dev libboost-dev
  libcurl4-openssl-dev libcups2-dev libcairo2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-dejavu-core
  poppler-utils cups-daemon cups-client
  fonts-comfortaa
  libegl-mesa0 libgl1-mesa-dri
  xdg-utils
)
PKGS+=("$@")
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
