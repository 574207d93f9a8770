// Clip store throughput: payload write + read at several sizes, and a settings
// read. Run: build/release/bench/bench_store
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QTemporaryDir>
#include <memory>

#include "store/clip_store.h"
#include "store/schema.h"

using scrapwell::ClipStore;

namespace {

double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;  // kilobytes on Linux
}

struct BenchStore {
  QTemporaryDir dir;
  std::unique_ptr<ClipStore> store;
  BenchStore() {
    store = std::make_unique<ClipStore>(dir.filePath("scrapwell.db3"));
    scrapwell::CreateOrUpgradeSchema(*store, nullptr);
  }
};

// Registered first so that the peak resident size it reports is that of
// writing alone: a payload is reserved as a zero-filled blob and written in
// place, so writing 50 MB should not need a second 50 MB copy.
void BM_StorePayload(benchmark::State& state) {
  BenchStore bench;
  const QByteArray payload(state.range(0), 'x');
  qint64 clip_id = 0;
  for (auto _ : state) {
    bench.store->StoreClipPayload(payload, ++clip_id);
    state.PauseTiming();
    // Keep the file small so later sizes are not measured against a huge file.
    bench.store->ExecSQL("DELETE FROM BLOBS WHERE ClipID=?", {clip_id});
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}

void BM_LoadPayload(benchmark::State& state) {
  BenchStore bench;
  bench.store->StoreClipPayload(QByteArray(state.range(0), 'x'), 1);
  for (auto _ : state) {
    QByteArray loaded = bench.store->LoadClipPayload(1);
    benchmark::DoNotOptimize(loaded.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}

void PayloadSizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(1024)->Arg(1024 * 1024)->Arg(50 * 1024 * 1024)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_StorePayload)->Apply(PayloadSizes);
BENCHMARK(BM_LoadPayload)->Apply(PayloadSizes);

void BM_GetSetting(benchmark::State& state) {
  BenchStore bench;
  for (int i = 0; i < 60; ++i) bench.store->SetSetting(QString("Setting%1").arg(i), "value");
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.store->GetSetting("Setting42"));
  }
  state.counters["peak_rss_MiB"] = PeakResidentMiB();
}
BENCHMARK(BM_GetSetting)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
