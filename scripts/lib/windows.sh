# Shared by scripts/windows and scripts/test.d/windows: the cross-build for 64-bit Windows.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
WINDOWS_BUILD_DIR=$ROOT/build-windows

# Configures a Windows build in the directory given (default build-windows/) against the
# libraries of setup-windows-deps, which it sets up first, and builds the targets named after
# "--" (default: all); the other arguments go to CMake. Sets MINGW_PREFIX. With WINDOWS_TESTS=1
# the libraries include GoogleTest.
build_windows() {
  local dir=${1:-$WINDOWS_BUILD_DIR} args=() targets=()
  shift || true
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do args+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  for target in "$@"; do targets+=(--target "$target"); done
  ensure_packages "${WINDOWS_PACKAGES[@]}"
  MINGW_PREFIX=$("$ROOT/scripts/setup-windows-deps" ${WINDOWS_TESTS:+--tests} | tail -1)
  cmake -S "$ROOT" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/WindowsToolchain.cmake" \
    -DRAMONDI_MINGW_PREFIX="$MINGW_PREFIX" -DCMAKE_BUILD_TYPE=MinSizeRel "${args[@]}" >/dev/null
  cmake --build "$dir" -j "$JOBS" "${targets[@]}"
}
