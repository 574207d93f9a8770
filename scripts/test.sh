#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh Debug
export QT_QPA_PLATFORM=offscreen
cd build/debug
ctest --output-on-failure --timeout 300 "$@"
