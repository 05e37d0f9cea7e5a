#!/usr/bin/env bash
# The browser build's tests, on what ./web.sh has built: with "suites", both test binaries under
# node and the tests that draw once more in headless Chromium; with "race", a whole race played
# by touch there (not yet reliable on a slow machine: see race.js). puppeteer-core (pinned) is
# installed into the cache folder given, once.
set -euo pipefail
cache=$(realpath -m "$1")
what=$2
cd "$(dirname "$0")/../.."
pptr="$cache/puppeteer-core-24.43.1"
if [ ! -f "$pptr/node_modules/puppeteer-core/package.json" ]; then
  echo "web: installing puppeteer-core 24.43.1 into $pptr"
  npm install --prefix "$pptr" --no-audit --no-fund --loglevel=error puppeteer-core@24.43.1
fi
export NODE_PATH="$pptr/node_modules"
case "$what" in
  suites) node web/tests/suites.js build-web ;;
  race) node web/tests/race.js build-web ;;
esac
