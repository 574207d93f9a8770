#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace scrapwell {

class SchemaUpgradeProgress;
struct ClipSession;

// What opening the store works with; everything outlives it.
struct StoreStartServices {
  ClipSession& session;
  // Shown while an older database is converted at start; may be null. Not
  // used after Open(): a store opened later converts without it.
  SchemaUpgradeProgress* upgrade_progress = nullptr;
  // Asks a yes/no question (true: yes).
  std::function<bool(const QString&)> ask_yes_no;
  // A lasting note for the user (the status bar); empty text clears it.
  std::function<void(const QString&)> notice;
};

// Opens the clip store of the session's data folder at start, and copes
// with a store that cannot be used:
// - a lock another program holds is waited out: a note says so, the store is
//   tried again every second and Opened() follows when it is free;
// - a damaged file (or not a clip database) is never written: the user is
//   offered to set it aside (renamed, never deleted) and start a new store;
//   declined, the program runs without a store and stores nothing;
// - a file that cannot be written here (write-protected, a read-only medium)
//   is opened read-only, with a note: its clips are shown, nothing is
//   captured, and the program writes nothing to it, at start or at exit.
class StoreStart : public QObject {
  Q_OBJECT
 public:
  explicit StoreStart(StoreStartServices services, QObject* parent = nullptr);

  // True when the store is open and ready now. Throws the StoreError of a
  // problem that is neither a lock nor damage.
  bool Open();
  // Still waiting for a lock to end.
  bool waiting() const { return retry_.isActive(); }
  // Gives up waiting (the window closes).
  void Stop() { retry_.stop(); }

  static constexpr int kRetryMs = 1000;

 signals:
  // The store was locked at start and is open and ready now.
  void Opened();

 private:
  enum class Attempt { kOpened, kOpenedReadOnly, kReadOnlyUnusable, kLocked, kDamaged };
  Attempt TryOpen(QString* error);
  bool OpenDamaged(const QString& error);
  void NoticeReadOnly();
  void NoticeReadOnlyUnusable();
  void Retry();
  QString FilePath() const;

  StoreStartServices s_;
  QTimer retry_;
};

}  // namespace scrapwell
