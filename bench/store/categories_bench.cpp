// Start-up category work on a large store: the purge over 100,000 clips in 50
// categories, and loading the category tree (rebuilt and from the snapshot).
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "store/category_model.h"
#include "store/category_statements.h"
#include "store/clip_store.h"
#include "store/purge.h"
#include "store/schema.h"
#include "store/transaction.h"

using namespace scrapwell;

namespace {

constexpr int kCategories = 50;
constexpr int kClips = 100000;
const QDateTime kNow(QDate(2026, 12, 16), QTime(9, 0));

// A store of kClips clips spread over kCategories categories, dated over the
// last 60 days, with 1 KB payloads. Every fifth category purges clips older
// than 30 days, every fifth (offset) keeps its newest 1,000; the rest never
// purge. Built once and copied for each run.
const QString& TemplateStore() {
  static QTemporaryDir dir;
  static const QString path = [] {
    const QString file = dir.filePath("template.db3");
    ClipStore store(file);
    CreateOrUpgradeSchema(store, nullptr);
    std::vector<qint64> categories;
    for (int i = 0; i < kCategories; ++i) {
      const qint64 id = CreateCategory(store, 0, QString("Category %1").arg(i));
      if (i % 5 == 0) WritePurgeOption(store, id, 'D', "30");
      if (i % 5 == 1) WritePurgeOption(store, id, 'L', "1000");
      categories.push_back(id);
    }
    const QByteArray payload(1024, 'p');
    InTransaction(store, [&] {
      for (int i = 0; i < kClips; ++i) {
        const QDateTime stored = kNow.addSecs(-qint64(i) * 60 * 60 * 24 * 60 / kClips);
        store.ExecSQL("INSERT INTO CLIPDATA (CatID, Name, Size, Date, Type) VALUES (?,?,?,?,?)",
                      {categories[i % kCategories], QString("clip %1").arg(i), 1024,
                       stored.toString("MM/dd/yyyy h:mm:ss AP"), "Text"});
        store.ExecSQL("INSERT INTO BLOBS (ClipID, ITEM) VALUES (?,?)",
                      {store.LastInsertId(), SqlValue::Blob(payload)});
      }
    });
    return file;
  }();
  return path;
}

struct StoreCopy {
  QTemporaryDir dir;
  std::unique_ptr<ClipStore> store;
  StoreCopy() {
    const QString file = dir.filePath("scrapwell.db3");
    QFile::copy(TemplateStore(), file);
    store = std::make_unique<ClipStore>(file);
  }
};

void BM_PurgeClips(benchmark::State& state) {
  TemplateStore();
  qint64 deleted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    StoreCopy copy;
    state.ResumeTiming();
    const PurgeResult result = PurgeClips(*copy.store, kNow);
    deleted = result.deleted_by_age + result.deleted_by_count;
  }
  state.counters["clips_deleted"] = double(deleted);
}
BENCHMARK(BM_PurgeClips)->Unit(benchmark::kMillisecond)->Iterations(3);

// The purge at a start where nothing is due: the cost of deciding alone.
void BM_PurgeClipsNothingDue(benchmark::State& state) {
  StoreCopy copy;
  PurgeClips(*copy.store, kNow);
  for (auto _ : state) PurgeClips(*copy.store, kNow);
}
BENCHMARK(BM_PurgeClipsNothingDue)->Unit(benchmark::kMillisecond);

// The purge at a start where no category purges by age (the usual store):
// deciding must not read the clips at all.
void BM_PurgeClipsNoCategoryByAge(benchmark::State& state) {
  StoreCopy copy;
  copy.store->ExecSQL("UPDATE CATEGORIES SET PURGEOPTS='N00000' WHERE PURGEOPTS LIKE 'D%'");
  PurgeClips(*copy.store, kNow);
  for (auto _ : state) PurgeClips(*copy.store, kNow);
}
BENCHMARK(BM_PurgeClipsNoCategoryByAge)->Unit(benchmark::kMillisecond);

void BM_LoadCategoryTreeRebuilt(benchmark::State& state) {
  StoreCopy copy;
  for (auto _ : state) {
    copy.store->SetSetting(kDefaultCategorySetting, "");  // forces the rebuild
    benchmark::DoNotOptimize(LoadCategoryTreeModel(*copy.store));
  }
}
BENCHMARK(BM_LoadCategoryTreeRebuilt)->Unit(benchmark::kMillisecond);

void BM_LoadCategoryTreeFromSnapshot(benchmark::State& state) {
  StoreCopy copy;
  LoadCategoryTreeModel(*copy.store);
  for (auto _ : state) benchmark::DoNotOptimize(LoadCategoryTreeModel(*copy.store));
}
BENCHMARK(BM_LoadCategoryTreeFromSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
