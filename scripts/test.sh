#!/usr/bin/env bash
# Installs what the project needs, builds everything and runs every test.
#   scripts/test.sh                 normal build in build/
#   TQ_BUILD_DIR=dir TQ_CMAKE_ARGS="-DTQ_SANITIZE_THREAD=ON" scripts/test.sh -L store
# Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${TQ_BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja ${TQ_CMAKE_ARGS:-} >/dev/null
cmake --build "$build"
# Sanitizer reports from system libraries we cannot fix (see the files).
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+ $LSAN_OPTIONS}"
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
