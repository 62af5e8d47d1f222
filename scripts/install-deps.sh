#!/usr/bin/env bash
# Installs what the build and the tests need, and nothing that is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config openssl
  qtbase5-dev qtbase5-dev-tools libqt5sql5-sqlite
  libtinyxml-dev openjdk-17-jdk-headless
  libgtest-dev libbenchmark-dev
  qtkeychain-qt5-dev dbus gnome-keyring
  clang-format
  libpdfbox2-java libcommons-logging-java libzxing-core-java libzxing-javase-java
  libasm-java poppler-utils fonts-dejavu-core
  xvfb
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1; then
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
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
