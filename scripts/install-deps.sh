#!/usr/bin/env bash
# Installs the Debian packages this project needs to build, test and run.
# Idempotent: when everything is installed it only asks dpkg and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev clang-format
  libsqlite3-dev libhidapi-dev libudev-dev libx11-dev libxcb1-dev libxtst-dev libxi-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils
  libglib2.0-dev libglib2.0-bin gsettings-desktop-schemas
  cinnamon-desktop-data mate-settings-daemon-common
  fonts-open-sans fonts-wqy-microhei fonts-noto-cjk fonts-noto-color-emoji
  qt6-translations-l10n
  xvfb xauth weston xwayland xdotool
  dbus at-spi2-core python3-pyatspi python3-gi
  appstream lintian desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
