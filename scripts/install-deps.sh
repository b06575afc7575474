#!/usr/bin/env bash
# Installs the Debian packages this project needs, as two sets:
#   scripts/install-deps.sh run    what building build/ and running the
#                                  window need (scripts/run.sh)
#   scripts/install-deps.sh test   that, and the tools the tests, the fuzz
#                                  targets and the package checks run
#   scripts/install-deps.sh [all]  the same as test (scripts/test.sh, CI)
# Idempotent: when everything is installed it only asks dpkg and returns.
set -euo pipefail

set_name=${1:-all}
# Building and running: the compilers and libraries, the headers of the test
# and benchmark frameworks (build/ is configured with the tests, as
# scripts/test.sh shares it), the faces the window draws with, Qt's own
# translations, the desktop's pointer-settings schema, and Xvfb for a run
# without a display.
run=(
  build-essential cmake ninja-build pkg-config ccache
  libsqlite3-dev libhidapi-dev libudev-dev libx11-dev libxcb1-dev libxtst-dev libxi-dev libpng-dev libfontconfig-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev libglib2.0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  gsettings-desktop-schemas
  fonts-open-sans fonts-wqy-microhei fonts-noto-cjk fonts-noto-color-emoji
  qt6-translations-l10n
  xvfb xauth
)
# Testing: clang for the fuzz targets, clang-format, the other desktops'
# schemas, gsettings and gdbus, a Wayland session, input injection, an
# interactive terminal for the completion test, a
# session bus and the accessibility bus with its Python client, and the
# package and metadata checkers.
test=(
  clang libclang-rt-14-dev clang-format
  libxml2-utils libglib2.0-bin
  cinnamon-desktop-data mate-settings-daemon-common
  weston xwayland xdotool tmux
  dbus at-spi2-core python3-pyatspi python3-gi
  appstream lintian desktop-file-utils
)
case "$set_name" in
  run) packages=("${run[@]}") ;;
  test | all) packages=("${run[@]}" "${test[@]}") ;;
  *)
    echo "usage: $0 [run|test|all]" >&2
    exit 2
    ;;
esac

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
