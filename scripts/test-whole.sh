#!/usr/bin/env bash
# Runs every test binary of a build whole, once, in one process each. ctest
# runs each test alone, which hides tests that depend on what an earlier
# test of the same process left behind; this catches them.
#   scripts/test-whole.sh [build dir]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+ $LSAN_OPTIONS}"
failed=0
total=0
for binary in "$build"/bin/*_test "$build"/bin/*_tests; do
  [ -x "$binary" ] || continue
  total=$((total + 1))
  if "$binary" --gtest_brief=1 >"$binary.whole.log" 2>&1; then
    echo "whole: $(basename "$binary") passed"
  else
    failed=$((failed + 1))
    echo "whole: $(basename "$binary") FAILED (log: $binary.whole.log)"
    grep -E '^\[  FAILED  \]|Failure' "$binary.whole.log" | head -20
  fi
done
echo "whole binaries: $((total - failed)) passed, $failed failed out of $total"
[ "$failed" -eq 0 ]
