#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour
# sanitizers) and runs each for a bounded time on one core.
#
#   fuzz/run.sh [seconds per target] [target ...]
#
# Corpora grow in build/fuzz/corpus/<target>; crashing inputs land in
# build/fuzz/artifacts/<target>. Keep every crasher, once fixed, in
# tests/fixtures/fuzz/<target>/: the unit tests replay that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-60}"
shift || true
ALL_TARGETS=(fuzz_rtf_reader fuzz_text_payload fuzz_bmp_loader fuzz_metafile_loader)
if [ $# -eq 0 ]; then TARGETS=("${ALL_TARGETS[@]}"); else TARGETS=("$@"); fi

OUT=build/fuzz
mkdir -p "$OUT/obj"
CXX="${CXX:-clang++}"
FLAGS=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -Isrc -Ifuzz
       $(pkg-config --cflags Qt6Gui Qt6Svg libjpeg hunspell))
LIBS=($(pkg-config --libs Qt6Gui Qt6Svg libjpeg hunspell) -lemf2svg)

# The libraries the targets exercise and the ones below them, as the CMake
# targets compile them: richtext and picture, and platform, whose target is
# the root of src/platform (x11/ and fake/ are targets of their own).
LIBRARY_DIRS=(src/richtext src/picture src/platform)

# Each library source is compiled once, into an object named after its
# folder (two folders may hold files of one name), and shared by the targets.
objects=()
for dir in "${LIBRARY_DIRS[@]}"; do
  for src in "$dir"/*.cpp; do
    [ -e "$src" ] || continue
    obj="$OUT/obj/$(basename "$dir")_$(basename "${src%.cpp}").o"
    if [ ! -e "$obj" ] || [ "$src" -nt "$obj" ] ||
       [ -n "$(find "${LIBRARY_DIRS[@]}" fuzz -maxdepth 1 -name '*.h' -newer "$obj" 2>/dev/null | head -1)" ]; then
      "$CXX" "${FLAGS[@]}" -c "$src" -o "$obj"
    fi
    objects+=("$obj")
  done
done

for target in "${TARGETS[@]}"; do
  [ -e "fuzz/$target.cpp" ] || { echo "no such target: $target" >&2; exit 1; }
  "$CXX" "${FLAGS[@]}" -fsanitize=fuzzer "fuzz/$target.cpp" "${objects[@]}" "${LIBS[@]}" \
    -o "$OUT/$target"
done

for target in "${TARGETS[@]}"; do
  corpus="$OUT/corpus/$target"
  artifacts="$OUT/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  # Seeds: the hand-made fixtures and earlier crashers.
  for seed_dir in fuzz/seeds/$target tests/fixtures/fuzz/$target; do
    [ -d "$seed_dir" ] && cp -n "$seed_dir"/* "$corpus"/ 2>/dev/null || true
  done
  echo "== $target for ${SECONDS_PER_TARGET}s"
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    "$OUT/$target" -max_total_time="$SECONDS_PER_TARGET" -max_len=65536 -rss_limit_mb=2048 \
      -timeout=10 -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus"
done
