#!/usr/bin/env bash
# The browser build's tests, on what ./web.sh has built: with "suites", both test binaries under
# node and the tests that draw once more in headless Chromium; with "race", the page's own checks
# (pages.js) and a whole race played by touch there (race.js). The test tools (puppeteer-core,
# pinned with every package under it in web/tests/package-lock.json, whose hashes npm ci checks)
# are installed into the cache folder given, once for each lock file.
set -euo pipefail
cache=$(realpath -m "$1")
what=$2
cd "$(dirname "$0")/../.."
tools="$cache/test-tools-$(cat web/tests/package.json web/tests/package-lock.json | sha1sum | cut -c1-12)"
if [ ! -f "$tools/node_modules/puppeteer-core/package.json" ]; then
  echo "web: installing the test tools (web/tests/package-lock.json) into $tools"
  rm -rf "$tools"
  mkdir -p "$tools"
  cp web/tests/package.json web/tests/package-lock.json "$tools/"
  npm ci --prefix "$tools" --no-audit --no-fund --loglevel=error
fi
export NODE_PATH="$tools/node_modules"
case "$what" in
  suites) node web/tests/suites.js build-web ;;
  race) node web/tests/pages.js build-web && node web/tests/race.js build-web ;;
esac
