# Shared by scripts/web and scripts/test.d/web: the browser build and a static server for it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
WEB_BUILD_DIR=$ROOT/build-web
# Debian's emcc loads its JavaScript tools from Debian's node modules.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Builds the browser game into build-web/ (or the directory given), after setup-web-deps has set
# up the packages, the wasm toolchain and its libraries; further arguments go to CMake.
build_web() {
  local dir=${1:-$WEB_BUILD_DIR} prefix
  shift || true
  # Node.js packs the build (scripts/lib/web-pack.mjs) and serves it (web-server.mjs).
  command -v node >/dev/null || ensure_packages nodejs
  prefix=$("$ROOT/scripts/setup-web-deps" | tail -1)
  emcmake cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DRAMONDI_WASM_PREFIX="$prefix" "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# Serves the directory on 127.0.0.1 at the port given (0 or none: a free one) in the background,
# each file compressed where the browser accepts it (scripts/lib/web-server.mjs). Sets
# SERVER_PID and SERVER_URL.
start_server() {
  local dir=$1 port=${2:-0} log
  log=$(mktemp)
  node "$ROOT/scripts/lib/web-server.mjs" "$dir" "$port" >"$log" 2>&1 &
  SERVER_PID=$!
  local tries
  for tries in $(seq 100); do
    port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$log")
    [ -n "$port" ] && break
    kill -0 "$SERVER_PID" 2>/dev/null || { cat "$log" >&2; return 1; }
    sleep 0.1
  done
  rm -f "$log"
  [ -n "$port" ] || { echo "the web server did not start" >&2; return 1; }
  SERVER_URL="http://127.0.0.1:$port/"
}
