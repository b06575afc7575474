# shellcheck shell=bash
# Sourced by run.sh and test.sh: one way to configure a build folder, so
# that both build build/ with the same flags and the same compiler launcher
# and neither recompiles what the other compiled.
#   tq_configure DIR       CMake with Ninja, TQ_CMAKE_ARGS, and ccache where
#                          installed (TQ_CCACHE=0 turns it off), with paths
#                          taken relative to the source folder so that another
#                          clone or worktree finds the same objects.
tq_configure() {
  local build=$1
  local launcher=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
  if [ "${TQ_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  # shellcheck disable=SC2086
  cmake -S . -B "$build" -G Ninja "${launcher[@]}" ${TQ_CMAKE_ARGS:-} >/dev/null
}
