#!/usr/bin/env bash
# Installs what the project needs, builds the application and starts it.
# Arguments go to the application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target tq2280vx tq_resources
exec build/bin/tq2280vx "$@"
