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

cache=$(realpath -m "${KESTREL_WEB_CACHE:-build-web/cache}")
web/deps.sh "$cache/deps"

targets=(kestrelmark)
[ "$mode" = test ] && targets+=(engine_tests game_tests)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKESTREL_WEB_DEPS="$cache/deps" \
  >/dev/null
cmake --build build-web --parallel "$(nproc)" --target "${targets[@]}"
# Compressed copies for the server: a phone downloads about a third.
for f in kestrelmark.js kestrelmark.wasm kestrelmark.data; do
  gzip -9 -k -f "build-web/$f"
done

case "$mode" in
  build) echo "web: built build-web/index.html" ;;
  test) web/tests/run.sh "$cache" suites ;;
  race) web/tests/run.sh "$cache" race ;;
  serve) exec python3 web/serve.py build-web "$address" ;;
esac
