#!/usr/bin/env bash
# Installs the Debian packages the build needs. Idempotent: only missing packages are installed,
# and the package lists are refreshed at most once per run, only when something is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libegl-dev libgl-dev libopengl-dev libegl-mesa0 libgl1-mesa-dri libpng-dev
  libfreetype-dev fonts-dejavu-core
  libbullet-dev
  nlohmann-json3-dev
  libenet-dev pkgconf
  libsdl2-dev xvfb xauth xdotool
  clang libclang-rt-dev
)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y "${missing[@]}"
fi
