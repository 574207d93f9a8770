#!/usr/bin/env bash
# Configures and builds Scrapwell into build/<type> (default: Release).
#
#   scripts/build.sh [build type] [cmake option ...]
#
# Options after the build type go to the configure step, for example
# -DSCRAPWELL_WARNINGS_AS_ERRORS=ON. SCRAPWELL_BUILD_DIR names another build
# folder (the sanitized test build is build/asan). SCRAPWELL_BUILD_TARGETS
# names the targets to build, separated by spaces; without it everything is
# built: the program, every test and every benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_TYPE="${1:-Release}"
shift || true
BUILD_DIR="${SCRAPWELL_BUILD_DIR:-build/${BUILD_TYPE,,}}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@" >/dev/null
TARGETS=()
if [[ -n "${SCRAPWELL_BUILD_TARGETS:-}" ]]; then
  read -r -a names <<<"$SCRAPWELL_BUILD_TARGETS"
  TARGETS=(--target "${names[@]}")
fi
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${TARGETS[@]}"
