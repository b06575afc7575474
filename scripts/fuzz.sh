#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the address and undefined
# sanitizers, and runs each for the given number of seconds (default 60).
# With fewer cores than TQ_FUZZ_SERIAL_CORES (default 8) the targets run side
# by side, so the stage takes one target's time; with more, one after
# another. Either way each runs for its whole time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bash scripts/install-deps.sh
launcher=()
if [ "${TQ_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja "${launcher[@]}" -DTQ_FUZZ=ON \
  -DTQ_SANITIZE_ADDRESS=ON -DTQ_BUILD_TESTS=OFF -DTQ_BUILD_BENCH=OFF -DTQ_BUILD_APP=OFF >/dev/null
cmake --build build-fuzz

targets=()
for target in build-fuzz/bin/fuzz_*; do
  [ -x "$target" ] && targets+=("$target")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }

# Runs one target into its log; its exit status is the fuzzer's.
fuzz() {
  local target=$1 name corpus seeds
  name=$(basename "$target")
  corpus=build-fuzz/corpus/$name
  seeds=fuzz/${name#fuzz_}/seeds
  mkdir -p "$corpus"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) >"build-fuzz/$name.log" 2>&1
}
report() {
  local name
  name=$(basename "$1")
  echo "== $name for ${seconds}s: $2"
  tail -n 15 "build-fuzz/$name.log"
}

failed=0
if [ "$(nproc)" -lt "${TQ_FUZZ_SERIAL_CORES:-8}" ]; then
  echo "fuzzing ${#targets[@]} targets side by side on $(nproc) cores"
  pids=()
  for target in "${targets[@]}"; do
    fuzz "$target" &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do
    if wait "${pids[$i]}"; then report "${targets[$i]}" passed; else report "${targets[$i]}" FAILED; failed=1; fi
  done
else
  for target in "${targets[@]}"; do
    if fuzz "$target"; then report "$target" passed; else report "$target" FAILED; failed=1; fi
  done
fi
exit "$failed"
