#!/usr/bin/env bash
# Installs what the project needs, builds the application and starts it:
# on the real mouse when one is connected, otherwise on the simulated mouse
# (and says so). Without any display it runs on a virtual X server and
# writes a screenshot after the initial read. Arguments go to the
# application. It shares build/ with scripts/test.sh (scripts/configure.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
source scripts/configure.sh
tq_configure build
cmake --build build --target tq2280vx tq_resources
app=build/bin/tq2280vx

args=("$@")
if [[ " ${args[*]-} " != *" --simulate"* ]]; then
  if "$app" --probe; then
    echo "Mouse found: starting on it."
  else
    echo "No TQ2280VX found: starting with the simulated mouse (F8 unplugs and plugs it)."
    echo "For the real mouse, connect it and run: $app"
    args+=(--simulate)
  fi
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  shot="${TQ_SCREENSHOT:-$PWD/build/tq2280vx-screenshot.png}"
  echo "No display: running on a virtual X server; screenshot after the initial read: $shot"
  exec xvfb-run -a -s "-screen 0 1280x900x24" "$app" "${args[@]}" --screenshot="$shot"
fi
exec "$app" "${args[@]}"
