#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (headless when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
exec build/kestrelmark "$@"
