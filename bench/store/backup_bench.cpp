// Backing up a 500 MB clip database: the time of one backup (the copy, its
// check and the pruning of the one before) and how much the process's
// resident memory grows meanwhile. The copy goes a few hundred pages at a
// time, so the growth should stay small (aim: 50 MB at most) whatever the
// file's size. Also moving that database to another folder (the data
// location of the Options): copy, check, reopen, delete the old file.
// Run: build/release/bench/store/bench_backup
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "clips/clip_session.h"
#include "clips/data_folder_move.h"
#include "store/backup.h"
#include "store/clip_store.h"
#include "store/schema.h"
#include "store/transaction.h"

using namespace scrapwell;

namespace {

constexpr int kPayloads = 500;
constexpr int kPayloadBytes = 1024 * 1024;
const QDateTime kFirstBackup(QDate(2026, 12, 17), QTime(9, 30, 0));

// A field of /proc/self/status in MiB ("VmRSS", "VmHWM"); -1 when unreadable.
double StatusMiB(const QByteArray& field) {
  QFile status("/proc/self/status");
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field + ":")) {
      return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
  }
  return -1;
}

// Starts the peak (VmHWM) afresh from the present resident size.
bool ResetPeakResident() {
  QFile clear_refs("/proc/self/clear_refs");
  return clear_refs.open(QIODevice::WriteOnly) && clear_refs.write("5") == 1;
}

// A data folder whose store holds kPayloads payloads of kPayloadBytes, built
// once for every run.
struct LargeStore {
  QTemporaryDir dir;
  std::unique_ptr<ClipStore> store;
  LargeStore() {
    store = std::make_unique<ClipStore>(dir.filePath("scrapwell.db3"));
    CreateOrUpgradeSchema(*store, nullptr);
    InTransaction(*store, [&] {
      for (int i = 0; i < kPayloads; ++i) {
        store->ExecSQL("INSERT INTO CLIPDATA (CatID, Name, Size, Type) VALUES (1, ?, ?, 'Text')",
                       {QString("clip %1").arg(i), kPayloadBytes});
        store->ExecSQL("INSERT INTO BLOBS (ClipID, ITEM) VALUES (?, ?)",
                       {store->LastInsertId(), SqlValue::Blob(QByteArray(kPayloadBytes, char(i)))});
      }
    });
  }
  static LargeStore& Get() {
    static LargeStore large;
    return large;
  }
};

void BM_BackupDatabase(benchmark::State& state) {
  LargeStore& large = LargeStore::Get();
  const qint64 file_bytes = QFileInfo(large.store->file_path()).size();
  double growth_mib = 0;
  int index = 0;
  for (auto _ : state) {
    const bool peak_reset = ResetPeakResident();
    const double before = StatusMiB("VmRSS");
    // One backup kept: each run also deletes the copy of the run before.
    const BackupResult result =
        BackupDatabase(*large.store, large.dir.path(), kFirstBackup.addSecs(index++), 1);
    if (!result.ok()) {
      state.SkipWithError(result.error.toStdString().c_str());
      break;
    }
    const double after = StatusMiB(peak_reset ? "VmHWM" : "VmRSS");
    growth_mib = std::max(growth_mib, after - before);
  }
  state.SetBytesProcessed(state.iterations() * file_bytes);
  state.counters["database_MB"] = double(file_bytes) / (1024 * 1024);
  state.counters["rss_growth_MB"] = growth_mib;
}
BENCHMARK(BM_BackupDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each run moves the database to the other of two folders.
void BM_MoveDatabase(benchmark::State& state) {
  LargeStore& large = LargeStore::Get();
  QTemporaryDir folders[2];
  ClipSession session;
  session.data_folder = folders[0].path();
  QFile::copy(large.store->file_path(), folders[0].filePath("scrapwell.db3"));
  session.store = std::make_unique<ClipStore>(folders[0].filePath("scrapwell.db3"));
  const qint64 file_bytes = QFileInfo(session.store->file_path()).size();
  double growth_mib = 0;
  int target = 1;
  for (auto _ : state) {
    const bool peak_reset = ResetPeakResident();
    const double before = StatusMiB("VmRSS");
    const QString failure = MoveClipDatabase(session, folders[target].path(), nullptr);
    if (!failure.isEmpty()) {
      state.SkipWithError(failure.toStdString().c_str());
      break;
    }
    growth_mib = std::max(growth_mib, StatusMiB(peak_reset ? "VmHWM" : "VmRSS") - before);
    target = 1 - target;
  }
  state.SetBytesProcessed(state.iterations() * file_bytes);
  state.counters["database_MB"] = double(file_bytes) / (1024 * 1024);
  state.counters["rss_growth_MB"] = growth_mib;
}
BENCHMARK(BM_MoveDatabase)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
