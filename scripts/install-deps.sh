#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need.
set -euo pipefail
pkgs=(build-essential cmake pkg-config qt6-base-dev libsqlite3-dev sqlite3
      libsodium-dev libcurl4-openssl-dev zlib1g-dev libgtest-dev googletest
      python3-pyftpdlib python3-openssl python3-cryptography xvfb xauth openbox x11-utils libxcb-xtest0-dev fonts-dejavu-core poppler-utils
      clang libclang-rt-14-dev cups printer-driver-cups-pdf ccache ninja-build)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
