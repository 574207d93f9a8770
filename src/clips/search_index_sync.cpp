#include "clips/search_index_sync.h"

#include <QFileInfo>
#include <QMetaObject>
#include <algorithm>
#include <chrono>

#include "richtext/text_payload.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

// Clip ids looked at per pair of reads, and texts per batch handed over:
// each read and each write is over in a few milliseconds.
constexpr qint64 kIdsPerStep = 20000;
constexpr size_t kTextsPerBatch = 16;
// Batches handed over but not yet written; the reader waits beyond this, so
// the texts of a large store are never all held at once.
constexpr int kBatchesInFlight = 4;

}  // namespace

struct SearchIndexSync::Shared {
  std::atomic<bool> stop{false};
  std::atomic<int> in_flight{0};
};

SearchIndexSync::SearchIndexSync(ClipStore& store, QObject* parent)
    : QObject(parent), store_(store) {}

SearchIndexSync::~SearchIndexSync() { Stop(); }

bool SearchIndexSync::Start(bool check_file) {
  if (running()) return true;
  if (!store_.search_index_attached() || store_.search_index_complete()) return false;
  shared_ = std::make_shared<Shared>();
  failures_at_start_ = store_.search_index_failures();
  write_failed_ = false;
  index_path_at_start_ = store_.search_index_path();
  worker_ = std::thread(&SearchIndexSync::Run, this, shared_, store_.file_path(),
                        store_.search_index_path(), check_file);
  return true;
}

void SearchIndexSync::Stop() {
  if (shared_) shared_->stop = true;
  Join();
}

void SearchIndexSync::Join() {
  if (worker_.joinable()) worker_.join();
}

void SearchIndexSync::Run(std::shared_ptr<Shared> shared, QString database_path, QString index_path,
                          bool check_file) {
  // Everything reaches the GUI thread queued, in order; nothing arrives once
  // this object has gone.
  auto post = [this](auto call) { QMetaObject::invokeMethod(this, call, Qt::QueuedConnection); };
  bool all_read = false;
  try {
    // Opening would create a missing database; a moved one is not made anew.
    if (!QFileInfo::exists(database_path)) throw StoreError(0, "The clip database is gone.");
    ClipStore reader(database_path);
    if (!AttachSearchIndexTo(reader.statement_handle(), index_path, /*follow_deletes=*/false)
             .isEmpty() ||
        (check_file && CheckSearchIndexFile(reader) != QLatin1String("ok"))) {
      post([this] { OnDamaged(); });
      return;
    }
    const qint64 highest = std::max(HighestClipId(reader), HighestIndexedClipId(reader));
    for (qint64 after = 0; after < highest && !shared->stop; after += kIdsPerStep) {
      const qint64 up_to = after + kIdsPerStep;
      std::optional<std::vector<qint64>> gone = IndexedClipsGone(reader, after, up_to);
      const std::optional<std::vector<StaleClip>> stale =
          ClipsMissingFromSearchIndex(reader, after, up_to);
      // A read that failed leaves the pass incomplete: the index is not
      // taken for complete on what could not be read.
      if (!gone || !stale) throw StoreError(0, "The clips could not be read for the index.");
      if (!gone->empty()) post([this, gone = std::move(*gone)] { OnGone(gone); });
      const std::vector<StaleClip>& missing = *stale;
      std::vector<IndexedText> batch;
      for (size_t i = 0; i < missing.size() && !shared->stop; ++i) {
        QString text;
        try {
          text = PayloadPlainText(reader.LoadClipPayload(missing[i].clip_id));
        } catch (const StoreError&) {
          // Unreadable content is found by nothing, as in a scan.
        }
        batch.push_back({missing[i].clip_id, missing[i].stamp, std::move(text)});
        if (batch.size() < kTextsPerBatch && i + 1 < missing.size()) continue;
        while (shared->in_flight >= kBatchesInFlight && !shared->stop) {
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ++shared->in_flight;
        post([this, texts = std::move(batch)] { OnTexts(texts); });
        batch.clear();
      }
      const int percent = int(std::min<qint64>(100, up_to * 100 / std::max<qint64>(highest, 1)));
      post([this, percent] { emit Progress(percent); });
    }
    all_read = !shared->stop;
  } catch (const StoreError&) {
    all_read = false;
  }
  post([this, all_read] { OnDone(all_read); });
}

void SearchIndexSync::OnTexts(const std::vector<IndexedText>& texts) {
  if (shared_) --shared_->in_flight;
  WriteToIndex([&] { AddMissingToSearchIndex(store_, texts); });
}

void SearchIndexSync::OnGone(const std::vector<qint64>& clip_ids) {
  WriteToIndex([&] { DropFromSearchIndex(store_, clip_ids); });
}

void SearchIndexSync::WriteToIndex(const std::function<void()>& write) {
  if (write_failed_) return;
  try {
    write();
  } catch (const StoreError&) {
    // The index stays incomplete and the pass ends; content searches read
    // the clips.
    write_failed_ = true;
    if (shared_) shared_->stop = true;
  }
}

void SearchIndexSync::OnDamaged() {
  Join();
  // A file that is not a sound index is made anew, once a run; should that
  // not help, searches go on reading the clips.
  if (!renewed_ && store_.RenewSearchIndex()) {
    renewed_ = true;
    Start();
    return;
  }
  emit Finished(false);
}

void SearchIndexSync::OnDone(bool all_read) {
  Join();
  const bool complete = all_read && !write_failed_ &&
                        store_.search_index_failures() == failures_at_start_ &&
                        store_.search_index_path() == index_path_at_start_;
  if (complete) store_.set_search_index_complete(true);
  emit Finished(complete);
}

}  // namespace scrapwell
