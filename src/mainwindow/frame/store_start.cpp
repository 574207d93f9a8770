/*
 * Opens the session's clip store at start-up and sorts each attempt into one of five outcomes.
 * TryOpen makes the attempt and classifies its failure. Open acts on the first attempt,
 * OpenDamaged handles setting a damaged file aside and starting again, and Retry acts on the
 * timer's ticks while a lock is waited out. Every outcome reaches the user through the notice
 * callback. The store is moved into the session only when it opened.
 */
#include "mainwindow/frame/store_start.h"

#include <QDateTime>
#include <QDir>
#include <memory>

#include "clips/clip_session.h"
#include "store/error_guard.h"
#include "store/schema.h"
#include "store/store_error.h"
#include "store/store_file.h"

namespace scrapwell {

StoreStart::StoreStart(StoreStartServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  retry_.setInterval(kRetryMs);
  // Retry opens the store on each tick, so it runs through the error guard. The timer is started
  // only by Open, when the store is locked.
  connect(&retry_, &QTimer::timeout, this, Guarded([this] { Retry(); }));
}

QString StoreStart::FilePath() const {
  return QDir(s_.session.data_folder).filePath(kDatabaseFileName);
}

StoreStart::Attempt StoreStart::TryOpen(QString* error) {
  // Each attempt makes a fresh ClipStore. Unless it is moved into the session, unique_ptr frees it
  // on return, so a failed attempt leaves session.store as it was.
  auto store = std::make_unique<ClipStore>(FilePath());
  if (store->read_only()) {
    // Nothing may be written, so neither the lock probe nor a conversion
    // runs; the file is used only when it is usable as it stands.
    if (!HasCurrentSchema(*store)) return Attempt::kReadOnlyUnusable;
    s_.session.store = std::move(store);
    return Attempt::kOpenedReadOnly;
  }
  try {
    // Waited out before anything is read or converted, so start-up never
    // stops half-way on the lock.
    if (StoreIsLocked(*store)) return Attempt::kLocked;
    CreateOrUpgradeSchema(*store, s_.upgrade_progress);
  } catch (const StoreError& failure) {
    // Only damage fills `error`. A problem that is neither a lock nor damage is rethrown to
    // whoever called Open or Retry.
    switch (ProblemOfOpening(failure)) {
      case StoreProblem::kLocked:
        return Attempt::kLocked;
      case StoreProblem::kDamaged:
        *error = failure.message();
        return Attempt::kDamaged;
      case StoreProblem::kOther:
        throw;
    }
  }
  s_.session.store = std::move(store);
  return Attempt::kOpened;
}

bool StoreStart::Open() {
  QString error;
  const Attempt attempt = TryOpen(&error);
  // The progress window belongs to start-up; a later retry converts without.
  s_.upgrade_progress = nullptr;
  switch (attempt) {
    case Attempt::kOpened:
      return true;
    case Attempt::kOpenedReadOnly:
      NoticeReadOnly();
      return true;
    case Attempt::kReadOnlyUnusable:
      NoticeReadOnlyUnusable();
      return false;
    case Attempt::kDamaged:
      return OpenDamaged(error);
    case Attempt::kLocked:
      s_.notice(QString("The clip database %1 is in use by another program; waiting for it.")
                    .arg(QDir::toNativeSeparators(FilePath())));
      // Retry then runs every kRetryMs (1000 ms) until an attempt is no longer locked.
      retry_.start();
      return false;
  }
  return false;
}

bool StoreStart::OpenDamaged(const QString& error) {
  const QString path = QDir::toNativeSeparators(FilePath());
  const QString question =
      QString(
          "The clip database %1 cannot be used (%2).\n\nSet it aside (it is renamed, not "
          "deleted) and start a new clip database?")
          .arg(path, error);
  // When the user declines, the file keeps its name and no store is opened.
  if (!s_.ask_yes_no(question)) {
    s_.notice(QString("The clip database %1 cannot be used; it is left as it is and nothing is "
                      "stored.")
                  .arg(path));
    return false;
  }
  const QString aside = SetAsideStoreFile(FilePath(), QDateTime::currentDateTime());
  // An empty path means the file could not be renamed, so no new store is tried in its place.
  if (aside.isEmpty()) {
    s_.notice(QString("The clip database %1 could not be set aside; nothing is stored.").arg(path));
    return false;
  }
  QString second_error;
  // The second attempt uses the same path. Any outcome other than opened or read-only ends without
  // a store, including a second kDamaged, so the question is asked at most once per call.
  const Attempt second = TryOpen(&second_error);
  if (second == Attempt::kOpenedReadOnly) {
    NoticeReadOnly();
    return true;
  }
  if (second != Attempt::kOpened) {
    s_.notice(QString("A new clip database could not be started in %1.").arg(path));
    return false;
  }
  s_.notice(QString("The damaged clip database was kept as %1; a new one was started.")
                .arg(QDir::toNativeSeparators(aside)));
  return true;
}

void StoreStart::NoticeReadOnly() {
  s_.notice(QString("The clip database %1 is read-only: its clips are shown, but nothing is "
                    "captured or changed.")
                .arg(QDir::toNativeSeparators(FilePath())));
}

void StoreStart::NoticeReadOnlyUnusable() {
  s_.notice(QString("The clip database %1 is read-only and cannot be used as it is (damaged, or "
                    "of an older version that must be converted); nothing is shown or stored.")
                .arg(QDir::toNativeSeparators(FilePath())));
}

void StoreStart::Retry() {
  QString error;
  const Attempt attempt = TryOpen(&error);
  // A still-locked store keeps the timer running. Any other outcome stops the timer first, so no
  // later tick repeats the attempt.
  if (attempt == Attempt::kLocked) return;
  retry_.stop();
  switch (attempt) {
    case Attempt::kDamaged:
      if (!OpenDamaged(error)) return;
      break;
    case Attempt::kReadOnlyUnusable:
      NoticeReadOnlyUnusable();
      return;
    case Attempt::kOpenedReadOnly:
      NoticeReadOnly();
      break;
    case Attempt::kOpened:
    // kLocked cannot reach this point but keeps the switch complete. The empty notice clears the
    // waiting note.
    case Attempt::kLocked:
      s_.notice(QString());
      break;
  }
  // Opened is emitted only on the paths that leave a store in the session. The declined, failed
  // and unusable paths return before this.
  emit Opened();
}

}  // namespace scrapwell
