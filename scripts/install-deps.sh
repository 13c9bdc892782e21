#!/usr/bin/env bash
# Installs the Debian packages Vantplex builds and runs with. Does nothing
# (quickly) when everything is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl-dev qt6-translations-l10n
  libpugixml-dev nlohmann-json3-dev libzip-dev zlib1g-dev libssl-dev libqrencode-dev liblz4-dev libxcb1-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 openssl clang-format
  clang libclang-rt-14-dev
  fonts-wqy-microhei fonts-comic-neue fontconfig
  shared-mime-info desktop-file-utils xdg-utils libglib2.0-bin
  xvfb openbox xdotool x11-utils imagemagick gdb xclip
  poppler-utils binutils unzip
  zbar-tools
  nodejs
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser that the HTML demo player's tests drive (tests/player-web). Nothing else
# needs it, so a system that cannot install it still builds; those tests then skip.
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  if ! { $SUDO apt-get install -y -qq --no-install-recommends chromium ||
    { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends chromium; }; }; then
    echo "chromium could not be installed: the HTML player tests will be skipped" >&2
  fi
fi
