#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers), replays every kept input of each target once, then fuzzes
# each for a bounded time on one core. Fails on the first crash.
#
#   fuzz/run.sh [seconds per target] [target ...]
#
# Seconds 0 replays the kept inputs only. The kept inputs are the seeds in
# fuzz/seeds/<target> and the hand-made hostile inputs and earlier crashers
# in tests/fixtures/fuzz/<target>. Corpora grow in build/fuzz/corpus/<target>;
# crashing inputs land in build/fuzz/artifacts/<target>. Keep every crasher,
# once fixed, in tests/fixtures/fuzz/<target>/: the unit tests replay that
# folder. CMAKE_CXX_COMPILER_LAUNCHER (for example ccache) is honoured.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-60}"
shift || true
ALL_TARGETS=(fuzz_rtf_reader fuzz_text_payload fuzz_bmp_loader fuzz_metafile_loader fuzz_regex_replace)
if [ $# -eq 0 ]; then TARGETS=("${ALL_TARGETS[@]}"); else TARGETS=("$@"); fi

OUT=build/fuzz
mkdir -p "$OUT/obj"
CXX="${CXX:-clang++}"
read -r -a LAUNCHER <<<"${CMAKE_CXX_COMPILER_LAUNCHER:-}"
FLAGS=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -Isrc -Ifuzz
       $(pkg-config --cflags Qt6Gui Qt6Svg libjpeg hunspell libpcre2-16))
LIBS=($(pkg-config --libs Qt6Gui Qt6Svg libjpeg hunspell libpcre2-16) -lemf2svg)

# The libraries the targets exercise and the ones below them, as the CMake
# targets compile them: richtext and picture, and platform, whose target is
# the root of src/platform (x11/ and fake/ are targets of their own). Of
# src/capture only the search and replace: the rest sits on the clip store.
LIBRARY_DIRS=(src/richtext src/picture src/platform src/capture)

# Each library source is compiled once, into an object named after its
# folder (two folders may hold files of one name), and shared by the targets;
# as many compilers run at a time as there are cores.
objects=()
running=0
for dir in "${LIBRARY_DIRS[@]}"; do
  for src in "$dir"/*.cpp; do
    [ -e "$src" ] || continue
    [ "$dir" != src/capture ] || [ "$src" = src/capture/regex_replace.cpp ] || continue
    obj="$OUT/obj/$(basename "$dir")_$(basename "${src%.cpp}").o"
    if [ ! -e "$obj" ] || [ "$src" -nt "$obj" ] ||
       [ -n "$(find "${LIBRARY_DIRS[@]}" fuzz -maxdepth 1 -name '*.h' -newer "$obj" 2>/dev/null | head -1)" ]; then
      if [ "$running" -ge "$(nproc)" ]; then
        wait -n
        running=$((running - 1))
      fi
      "${LAUNCHER[@]}" "$CXX" "${FLAGS[@]}" -c "$src" -o "$obj" &
      running=$((running + 1))
    fi
    objects+=("$obj")
  done
done
# A failed compile fails the run.
while [ "$running" -gt 0 ]; do
  wait -n
  running=$((running - 1))
done

for target in "${TARGETS[@]}"; do
  [ -e "fuzz/$target.cpp" ] || { echo "no such target: $target" >&2; exit 1; }
  if [ ! -e "$OUT/$target" ] || [ -n "$(find "fuzz/$target.cpp" fuzz/*.h "${objects[@]}" \
                                        -newer "$OUT/$target" | head -1)" ]; then
    "${LAUNCHER[@]}" "$CXX" "${FLAGS[@]}" -fsanitize=fuzzer "fuzz/$target.cpp" "${objects[@]}" \
      "${LIBS[@]}" -o "$OUT/$target"
  fi
done

# Qt and the system libraries are not instrumented; the sanitizers see their
# accesses to our memory through the interceptors (memcpy, iconv, ...). Leak
# checks stay on, less the system libraries' own caches (scripts/lsan.supp).
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan.supp:print_suppressions=0}"
LIMITS=(-max_len=65536 -rss_limit_mb=2048 -timeout=10)

for target in "${TARGETS[@]}"; do
  kept_dirs=() kept=()
  for dir in fuzz/seeds/$target tests/fixtures/fuzz/$target; do
    if [ -d "$dir" ]; then
      kept_dirs+=("$dir")
      kept+=("$dir"/*)
    fi
  done
  artifacts="$OUT/artifacts/$target/"
  mkdir -p "$artifacts"
  if [ ${#kept[@]} -gt 0 ]; then
    echo "== $target: the ${#kept[@]} kept inputs"
    log="$OUT/replay_$target.log"
    if ! "$OUT/$target" "${LIMITS[@]}" -artifact_prefix="$artifacts" "${kept[@]}" >"$log" 2>&1; then
      cat "$log"
      echo "$target failed on a kept input (log: $log)" >&2
      exit 1
    fi
  fi
  [ "$SECONDS_PER_TARGET" -gt 0 ] || continue
  corpus="$OUT/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for ${SECONDS_PER_TARGET}s"
  # The kept inputs are read as further corpora; new finds go to the first.
  "$OUT/$target" "${LIMITS[@]}" -max_total_time="$SECONDS_PER_TARGET" \
    -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" "${kept_dirs[@]}"
done
