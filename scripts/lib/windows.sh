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

# Copies the text file $1 to $2 as Windows' Notepad reads it: Notepad reads UTF-8 without a mark
# only since 2019, so every text file has one, and CR LF.
windows_text() {
  { printf '\xef\xbb\xbf'; sed -e '1s/^\xef\xbb\xbf//' -e 's/\r*$/\r/' "$1"; } >"$2"
}

# Writes dist/ramondi-windows-x64.zip and dist/ramondi-setup.exe from the game of the Windows
# build in the directory given, staged in its stage/; after build_windows, whose MINGW_PREFIX
# brings the licences of the bundled libraries.
package_windows() {
  local stage=$1/stage zip=$ROOT/dist/ramondi-windows-x64.zip licence
  rm -rf "$stage"
  mkdir -p "$stage/licenses" "$ROOT/dist"
  x86_64-w64-mingw32-strip -o "$stage/ramondi.exe" "$1/ramondi.exe"
  cp -r "$ROOT/assets" "$stage/"
  # The fonts folder's note as it holds on Windows, where the system's own font comes next.
  windows_text "$ROOT/scripts/windows.d/fonts-readme.md" "$stage/assets/fonts/README.md"
  windows_text "$ROOT/scripts/windows.d/readme-ko.txt" "$stage/읽어 주세요.txt"
  windows_text "$ROOT/RESEARCH_BASIS.md" "$stage/RESEARCH_BASIS.md"
  windows_text "$ROOT/CHANGELOG.md" "$stage/CHANGELOG.md"
  for licence in "$ROOT"/licenses/*.txt "$MINGW_PREFIX"/share/licenses/*.txt; do
    windows_text "$licence" "$stage/licenses/$(basename "$licence")"
  done

  rm -f "$zip"
  # Python's zipfile marks the names as UTF-8, which Windows' own unpacker honours; Info-ZIP's
  # extra field for them it does not read.
  python3 - "$stage" "$zip" <<'PY'
import os, sys, zipfile
stage, out = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
    for folder, dirs, files in os.walk(stage):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            archive.write(path, os.path.join("라몬디", os.path.relpath(path, stage)))
PY
  makensis -V2 -DSTAGE="$stage" -DRELEASE="$1/release.nsh" \
    -DOUTFILE="$ROOT/dist/ramondi-setup.exe" \
    "$ROOT/scripts/windows.d/installer.nsi"
  ls -l "$stage/ramondi.exe" "$zip" "$ROOT/dist/ramondi-setup.exe" >&2
}
