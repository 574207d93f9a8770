#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Warnings fail the test build; the check runs here and in CI, not on the
# user's machine.
scripts/build.sh Debug -DSCRAPWELL_WARNINGS_AS_ERRORS=ON
export QT_QPA_PLATFORM=offscreen
cd build/debug
ctest --output-on-failure --timeout 300 "$@"
