#!/usr/bin/env bash
# Installs what is missing, builds Scrapwell and starts it on the user's desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Only the program: the tests and benchmarks are the test command's to build.
SCRAPWELL_BUILD_TARGETS=scrapwell scripts/build.sh Release -DSCRAPWELL_WARNINGS_AS_ERRORS=OFF
exec build/release/src/app/scrapwell "$@"
