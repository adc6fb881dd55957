# Shared by the scripts: the project root, privileged commands and Debian packages.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# set -e stops a script without a word; this says which command stopped it, and where.
set -E
trap 'echo "${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND: exit $?" >&2' ERR

# The tools read the project's Korean file and folder names as UTF-8 only under a UTF-8 locale
# that is installed: under any other (C, or one never generated), wine cannot open a path in
# Hangul and makensis crashes. C.UTF-8 comes with every Debian.
[ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the Debian packages among the arguments that are not installed yet.
ensure_packages() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  echo "Installing: ${missing[*]}" >&2
  apt_get update
  apt_get install --no-install-recommends "${missing[@]}"
}

# apt-get as root, without questions. The steps of scripts/test run side by side and apt takes
# one caller at a time: they queue.
apt_get() {
  (
    flock 9
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -y -qq "$@"
  ) 9>"${TMPDIR:-/tmp}/ramondi-apt.lock"
}

# Holds a lock on "$1.lock" until the script ends: clones of the project that share something
# outside the clone (a library prefix, the wine prefix) take turns with it.
take_turns() {
  mkdir -p "$(dirname "$1")"
  exec 9>"$1.lock"
  flock 9
}

DESKTOP_PACKAGES=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev fonts-noto-cjk fonts-nanum python3-fonttools librsvg2-bin libspeechd-dev
  speech-dispatcher speech-dispatcher-espeak-ng espeak-ng)
# PulseAudio with its tools records what the game says aloud in the read-aloud test.
TEST_PACKAGES=(googletest libgtest-dev libgmock-dev libbenchmark-dev clang-format clang xvfb xdotool
  x11-utils libclang-rt-14-dev e2fsprogs xfsprogs pulseaudio pulseaudio-utils poppler-utils chromium)
# The Windows cross-build (scripts/windows): mingw-w64 with POSIX threads, the installer maker,
# dpkg-source for the libraries' Debian sources, and wine with Xvfb for its tests.
WINDOWS_PACKAGES=(cmake make dpkg-dev g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 nsis zip python3-fonttools fonts-nanum
  librsvg2-bin icoutils)
WINDOWS_TEST_PACKAGES=(wine wine64 xvfb xdotool icoutils)
# The browser build (emscripten, with dpkg-source for the libraries' Debian sources, terser for
# its JavaScript and binaryen's wasm-opt for its program) and its end-to-end tests; Weston for the
# Wayland start.
WEB_PACKAGES=(emscripten cmake make dpkg-dev python3 python3-fonttools fonts-nanum librsvg2-bin
  node-terser binaryen)
WEB_TEST_PACKAGES=(chromium)
WAYLAND_PACKAGES=(weston xvfb xdotool)
# The Debian package (scripts/linux): its Depends from dpkg-shlibdeps, and the checks of its
# files; its test installs it with apt and plays it on Xvfb.
LINUX_PACKAGES=(dpkg-dev lintian appstream desktop-file-utils man-db)
LINUX_TEST_PACKAGES=(xvfb xdotool x11-utils file)

# Configures and builds the desktop game in build/ (or the directory given).
build_desktop() {
  local dir=${1:-$ROOT/build}; shift || true
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# Builds build-test/, the desktop build with warnings as errors, the tests and the benchmark: all
# of it, or the targets given (cmake --build options). The desktop and the Wayland steps of
# scripts/test share it and run side by side, so they take turns in it; whichever comes first
# builds what the other needs, and neither turn writes what the other has built.
build_desktop_test() {
  mkdir -p "$ROOT/build-test"
  (
    flock 8
    cmake -S "$ROOT" -B "$ROOT/build-test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAMONDI_WERROR=ON \
      -DRAMONDI_TESTS=ON -DRAMONDI_BENCH=ON >/dev/null
    cmake --build "$ROOT/build-test" -j "$JOBS" "$@"
  ) 8>"$ROOT/build-test/.turns.lock"
}

# Waits up to about 2 minutes for the command to succeed: the other steps of scripts/test keep
# the machine busy meanwhile.
await() {
  local _
  for _ in $(seq 1200); do "$@" && return 0; sleep 0.1; done
  return 1
}

# Starts Xvfb (1600 × 1000) in the background on a display number it chooses free, its output in
# the file $1, and waits for it (a server that does not come up is stopped, and its output
# shown). Sets XVFB_DISPLAY (":N") and XVFB_PID.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$1.display" >"$1" 2>&1 &
  XVFB_PID=$!
  # The number comes once the server takes connections.
  await grep -qs . "$1.display" || {
    kill "$XVFB_PID" 2>/dev/null
    cat "$1" >&2
    return 1
  }
  XVFB_DISPLAY=:$(head -1 "$1.display")
}
