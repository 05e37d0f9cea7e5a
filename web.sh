#!/usr/bin/env bash
# The browser build (WebAssembly + WebGL2): installs what it needs, builds the game into
# build-web/ and serves it.
#   ./web.sh                      build, then serve on 127.0.0.1:8080
#   ./web.sh --serve ADDRESS:PORT build, then serve there (0.0.0.0:8080: phones on this network)
#   ./web.sh --build              build only
#   ./web.sh --test               build, then run the test suites under node and the drawing
#                                 ones in headless Chromium
#   ./web.sh --race               build, then play Level 1 by touch in headless Chromium, reload
#                                 and restart the browser, and check the progress was kept
# KESTREL_WEB_CACHE names a folder that keeps the built SDL2/Bullet and the test tools between
# checkouts (default: build-web/cache).
set -euo pipefail
cd "$(dirname "$0")"

mode=serve
address=127.0.0.1:8080
case "${1:-}" in
  "") ;;
  --serve) address=${2:?--serve needs ADDRESS:PORT} ;;
  --build) mode=build ;;
  --test) mode=test ;;
  --race) mode=race ;;
  *) echo "usage: $0 [--serve ADDRESS:PORT | --build | --test | --race]" >&2; exit 2 ;;
esac

# dpkg-dev and xz-utils unpack the source packages; chromium runs the browser tests.
extra=(emscripten dpkg-dev xz-utils)
testing=false
case "$mode" in test | race) testing=true ;; esac
$testing && extra+=(chromium)
command -v npm >/dev/null || ! $testing || extra+=(npm)
scripts/setup.sh "${extra[@]}"
# Emscripten's own tools load Debian's JavaScript modules (acorn).
export NODE_PATH=/usr/share/nodejs

# Each step has a time limit sized for a two-core machine with room to spare, so that a step
# that hangs ends with its name instead of using up CI's time.
within() {
  local limit=$1 what=$2 status=0
  shift 2
  timeout "$limit" "$@" || status=$?
  [ "$status" != 124 ] || echo "web: $what ran past its limit of $limit s" >&2
  return "$status"
}

cache=$(realpath -m "${KESTREL_WEB_CACHE:-build-web/cache}")
within 1200 "building SDL2 and Bullet" web/deps.sh "$cache/deps"

# The tests need only the test binaries; everything else needs the game.
targets=(kestrelmark)
[ "$mode" = test ] && targets=(engine_tests game_tests)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKESTREL_WEB_DEPS="$cache/deps" \
  >/dev/null
within 2700 "building ${targets[*]}" cmake --build build-web --parallel "$(nproc)" \
  --target "${targets[@]}"
if [ "$mode" != test ]; then
  # Compressed copies for the server: a phone downloads about a third.
  for f in kestrelmark.js kestrelmark.wasm kestrelmark.data; do
    gzip -9 -k -f "build-web/$f"
  done
fi

case "$mode" in
  build) echo "web: built build-web/index.html" ;;
  test) within 1800 "the test suites" web/tests/run.sh "$cache" suites ;;
  race) within 900 "the race" web/tests/run.sh "$cache" race ;;
  serve) exec python3 web/serve.py build-web "$address" ;;
esac
