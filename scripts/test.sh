#!/usr/bin/env bash
# Installs what is missing, builds everything into build/asan with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test there
# headless: unit, gui and e2e, the layer check, and the fuzz targets
# (fuzz/run.sh: every kept input, then 15 s of fuzzing per target).
#
#   scripts/test.sh [ctest option ...]      for example -L unit, -LE fuzz
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Warnings fail the test build; the check runs here and in CI, not on the
# user's machine. One sanitized Debug build serves every test, the e2e ones
# included (a second, plain build would cost more than the sanitizers slow
# the tests down). Every target is built: the tests run all of them. Line
# tables only (-g1): the sanitizers' stack traces keep their files and lines,
# and the build takes far less time than with full debug information. The
# benchmarks are not built here: they measure an optimised build
# (scripts/build.sh Release). The tests link with lld: some eighty sanitized
# executables link in a third of the time the default linker takes.
SCRAPWELL_BUILD_TARGETS= SCRAPWELL_BUILD_DIR=build/asan scripts/build.sh Debug -DSCRAPWELL_WARNINGS_AS_ERRORS=ON \
  -DSCRAPWELL_SANITIZE=ON -DSCRAPWELL_FUZZ_SECONDS=15 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DSCRAPWELL_BUILD_BENCH=OFF -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
  -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld
export QT_QPA_PLATFORM=offscreen
# A finding ends the test with its stack; the program under test in the e2e
# tests inherits these. Leaks inside system libraries are suppressed one by
# one, with the reason, in scripts/lsan.supp.
export ASAN_OPTIONS=halt_on_error=1:print_stacktrace=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
cd build/asan
if [ $# -gt 0 ]; then
  exec ctest --output-on-failure --timeout 300 "$@"
fi
# Everything but the e2e tests runs two at a time (the fuzz targets fuzz for
# a fixed time, whatever the load). The e2e tests run one at a time: each
# drives a desktop of its own, and a second desktop's load can make one wait
# past its timeouts. Both runs happen; either failing fails the whole.
status=0
ctest --output-on-failure --timeout 300 -LE e2e -j2 || status=$?
ctest --output-on-failure --timeout 300 -L e2e || status=$?
exit "$status"
