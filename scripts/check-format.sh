#!/usr/bin/env bash
# Fails when a C++ source of ours differs from what clang-format makes of it
# (the style is the .clang-format file at the top).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
