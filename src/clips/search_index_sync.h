#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "store/search_index.h"

namespace scrapwell {

class ClipStore;

// Brings the search index up to date with the clips, in the background,
// while the program goes on: clips the index lacks (a new or deleted index
// file, clips added by a program that knows nothing of it) are read on a
// thread of its own with a connection of its own, their plain text made
// there, and handed back in small batches that the GUI thread writes in
// short transactions, so a capture never waits long for the file. Texts of
// clips that are gone are taken out. A damaged index file is made anew
// first. Once every clip is in, the store's index is marked complete, and
// content searches use it.
//
// The store must outlive this object; the thread is stopped and joined when
// it goes.
class SearchIndexSync : public QObject {
  Q_OBJECT
 public:
  explicit SearchIndexSync(ClipStore& store, QObject* parent = nullptr);
  ~SearchIndexSync() override;

  // Starts a pass unless one runs or the index is complete (or not
  // attached). Returns true when a pass runs afterwards. The index file is
  // checked first when `check_file` (it may be damaged).
  bool Start(bool check_file = false);
  bool running() const { return worker_.joinable(); }
  // Stops a running pass and waits for its thread.
  void Stop();

 signals:
  // Progress of a pass, 0-100.
  void Progress(int percent);
  // The pass ended; `complete` tells whether the index now holds every
  // clip (false when the pass failed or was stopped).
  void Finished(bool complete);

 private:
  struct Shared;
  void Run(std::shared_ptr<Shared> shared, QString database_path, QString index_path,
           bool check_file);
  void OnTexts(const std::vector<IndexedText>& texts);
  void OnGone(const std::vector<qint64>& clip_ids);
  // Runs one write of the pass; the first that fails ends the pass.
  void WriteToIndex(const std::function<void()>& write);
  void OnDamaged();
  void OnDone(bool all_read);
  void Join();

  ClipStore& store_;
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  // Index writes that had failed when the pass started: one more meanwhile
  // means a clip may have been stored without its text.
  int failures_at_start_ = 0;
  bool write_failed_ = false;
  bool renewed_ = false;
  // The file the pass fills; the store may go over to another meanwhile.
  QString index_path_at_start_;
};

}  // namespace scrapwell
