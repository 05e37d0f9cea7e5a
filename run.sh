#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (headless when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
# The build's progress goes to stderr, and only when something was built: what the game
# prints (a headless run's race lines) is all that reaches stdout.
scripts/build.sh | { grep -v -E '^\[ *[0-9]+%\] Built target ' || true; } >&2
exec build/kestrelmark "$@"
