#!/usr/bin/env bash
# Installs what the project needs, builds everything and runs every test.
#   scripts/test.sh                 normal build in build/
#   TQ_BUILD_DIR=dir TQ_CMAKE_ARGS="-DTQ_SANITIZE_THREAD=ON" scripts/test.sh -L store
#   TQ_BUILD_TARGETS="tests_store tests_app" ...   builds only those targets
#     (tests_<label>: the test programs of a label and what they run)
# Extra arguments go to ctest. It configures as scripts/run.sh does
# (scripts/configure.sh: ccache where installed, TQ_CCACHE=0 turns it off),
# so that the two share build/ and neither recompiles the other's objects.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${TQ_BUILD_DIR:-build}
source scripts/configure.sh
tq_configure "$build"
# shellcheck disable=SC2086
cmake --build "$build" ${TQ_BUILD_TARGETS:+--target $TQ_BUILD_TARGETS}
# Sanitizer reports from system libraries we cannot fix (see the files).
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+ $LSAN_OPTIONS}"
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp${TSAN_OPTIONS:+ $TSAN_OPTIONS}"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
