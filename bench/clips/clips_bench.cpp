// Storing a captured text clip end to end (RTF stream, record, payload), the
// same in append mode, and emptying a Trash of 1,000 clips.
// Run: build/release/bench/clips/bench_clips
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <memory>

#include "../richtext/gui_bench_main.h"
#include "clips/clip_commands.h"
#include "picture/image_cache.h"
#include "store/clip_store.h"
#include "store/schema.h"

namespace {

using scrapwell::NewClip;

// Declared before the store, the temporary folder outlives it, since members are destroyed in
// reverse order; the two caches are reused by every capture on this store.
struct BenchStore {
  QTemporaryDir dir;
  std::unique_ptr<scrapwell::ClipStore> store;
  scrapwell::EditCache edit_cache;
  scrapwell::ImageCache image_cache;
  BenchStore() {
    store = std::make_unique<scrapwell::ClipStore>(dir.filePath("scrapwell.db3"));
    scrapwell::CreateOrUpgradeSchema(*store, nullptr);
  }
  // The edit cache is filled first because the clip's recorded size is the length of its
  // streamed-out RTF; the name is the text's first 200 characters.
  void Capture(const QString& text, qint64 category, bool append) {
    edit_cache.SetFormattedText(text, "Arial", 10, Qt::black);
    const NewClip clip{
        text.left(200), edit_cache.StreamOut().size(), false, {}, category, {}, "Text", "Editor"};
    scrapwell::AddClip(*store, edit_cache, image_cache, clip, append, {});
  }
};

// 37 characters repeated 25 times: 925 characters.
const QString kText = QString("A copied paragraph of ordinary text. ").repeated(25);  // ~1 KB

void BM_AddTextClip(benchmark::State& state) {
  BenchStore bench;
  for (auto _ : state) bench.Capture(kText, 1, false);
}
BENCHMARK(BM_AddTextClip)->Unit(benchmark::kMicrosecond);

// Each append rewrites the whole growing clip: 200 appends of 1 KB.
void BM_Append200Copies(benchmark::State& state) {
  for (auto _ : state) {
    // Making the store and the first clip is left out of the timing, so each iteration times only
    // 200 appends onto a clip of the same starting size.
    state.PauseTiming();
    BenchStore bench;
    bench.Capture(kText, 1, false);
    state.ResumeTiming();
    for (int i = 0; i < 200; ++i) bench.Capture(kText, 1, true);
  }
}
BENCHMARK(BM_Append200Copies)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EmptyTrashOfThousandClips(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    BenchStore bench;
    // The clips go into category 2, the one EmptyTrash is then given.
    for (int i = 0; i < 1000; ++i) bench.Capture(kText, 2, false);
    state.ResumeTiming();
    scrapwell::EmptyTrash(*bench.store, 2, [](const QString&) { return true; });
  }
}
BENCHMARK(BM_EmptyTrashOfThousandClips)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

SCRAPWELL_GUI_BENCHMARK_MAIN();
