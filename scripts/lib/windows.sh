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

# Writes the NSIS macros of the install list $1 (CMake's install_manifest.txt) under the folder
# $2: REMOVE_INSTALLED_FILES deletes each file and then each folder that is empty, deepest first;
# JUMP_IF_GAME_ENTRY name label jumps when a name in the install folder is one of the list's.
installed_files_nsh() {
  local files
  # CMake writes a file installed into the top folder as "<prefix>/./<name>".
  files=$(sed -e 's|/\./|/|g' -e "s|^$2/||" "$1" | sort)
  echo "; The install list of the build, written by scripts/lib/windows.sh."
  echo "!macro REMOVE_INSTALLED_FILES"
  sed 's|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|' <<<"$files"
  # Every folder above a file, once; reversed, a folder comes before the one that holds it.
  sed -n 's|/[^/]*$||p' <<<"$files" \
    | awk -F/ '{ d = $1; print d; for (i = 2; i <= NF; i++) { d = d "/" $i; print d } }' \
    | sort -u -r | sed 's|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
  echo "!macroend"
  echo "!macro JUMP_IF_GAME_ENTRY name label"
  sed 's|/.*||' <<<"$files" | sort -u | sed 's|.*|  StrCmp ${name} "&" ${label}|'
  echo "!macroend"
}

# Writes dist/ramondi-windows-x64.zip and dist/ramondi-setup.exe from the install list of the
# Windows build in the directory given, staged in its stage/ with cmake --install.
package_windows() {
  local stage=$1/stage zip=$ROOT/dist/ramondi-windows-x64.zip
  rm -rf "$stage"
  mkdir -p "$ROOT/dist"
  cmake --install "$1" --prefix "$stage" --strip >/dev/null
  rm -f "$zip"
  python3 "$ROOT/scripts/lib/zip-folder.py" "$stage" 라몬디 "$zip"
  installed_files_nsh "$1/install_manifest.txt" "$stage" >"$1/installed-files.nsh"
  cmake -DINPUT="$ROOT/LICENSE" -DOUTPUT="$1/LICENSE.txt" -P "$ROOT/cmake/windows/text.cmake"
  makensis -V2 -DSTAGE="$stage" -DRELEASE="$1/release.nsh" -DFILES="$1/installed-files.nsh" \
    -DLICENSE="$1/LICENSE.txt" -DOUTFILE="$ROOT/dist/ramondi-setup.exe" \
    "$ROOT/scripts/windows.d/installer.nsi"
  ls -l "$stage/ramondi.exe" "$zip" "$ROOT/dist/ramondi-setup.exe" >&2
}
