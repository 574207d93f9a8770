// Backups and packing in the real program: "File → Backup Database" from the
// keyboard, the backup at exit, and "Tools → Pack Database" on a large store.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "e2e/desktop_session.h"
#include "e2e/foreign_window.h"

namespace scrapwell::e2e {
namespace {

class BackupTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Start()) << session_.error().toStdString(); }
  void TearDown() override { DesktopSession::EndProgram(program_.get()); }

  // Starts the program on the store made beforehand and keeps its window id.
  void StartProgram() {
    program_ = session_.StartProgram();
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
    main_window_ = session_.MainWindowId();
  }

  // Another program's window in front, so that copies come from it.
  void ActivateSource() {
    if (!source_)
      source_ = std::make_unique<ForeignWindow>(session_.display(), "notes.txt - Editor");
    Keys({"windowactivate", "--sync", source_->id()});
  }

  void Keys(const QStringList& arguments) { session_.Run("xdotool", arguments); }

  // A menu item chosen from the keyboard: the menu's accelerator with Alt,
  // then the item's.
  void ChooseFromMenu(const QString& menu_key, const QString& item_key) {
    Keys({"windowactivate", "--sync", main_window_});
    ASSERT_TRUE(DesktopSession::WaitFor(
        [&] { return session_.Run("xdotool", {"getactivewindow"}) == main_window_; }));
    Keys({"key", "alt+" + menu_key});
    QThread::msleep(300);  // the menu opens
    Keys({"key", item_key});
  }

  QString MessageBoxId() const { return session_.MessageBoxId(main_window_); }

  // Copies `text` with xclip and waits until the program has stored it.
  void Copy(const QString& text) {
    session_.CopyText(text);
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      return Read(
                 session_.DatabasePath(),
                 "SELECT COUNT(*) FROM CLIPDATA c JOIN BLOBS b ON b.ClipID=c.ROWID WHERE c.Name='" +
                     text + "'") == "1";
    })) << "not stored: "
        << text.toStdString();
  }

  QString Read(const QString& path, const QString& sql) const {
    return session_.ReadDatabase(path, sql);
  }
  QString ClipIds(const QString& path) const {
    return Read(path, "SELECT group_concat(id) FROM (SELECT ROWID AS id FROM CLIPDATA ORDER BY 1)");
  }

  // The backups "BakFiles" lists, oldest first, as full paths of their copies.
  QStringList ListedCopies() const {
    QStringList copies;
    for (QString entry : session_.Setting("BakFiles").split('\n', Qt::SkipEmptyParts)) {
      entry = entry.trimmed();
      EXPECT_TRUE(entry.startsWith("\\Backups\\")) << entry.toStdString();
      copies.append(QFileInfo(session_.DatabasePath()).absolutePath() + "/Backups/" + entry.mid(9) +
                    "/scrapwell.db3");
    }
    return copies;
  }

  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
  std::unique_ptr<ForeignWindow> source_;
  QString main_window_;
};

TEST_F(BackupTest, TheMenuBackupHoldsTheLiveClipsAndTheExitBackupTheLastCopy) {
  ASSERT_TRUE(session_.MakeStore());
  session_.SetSetting("Backup", "1");
  StartProgram();
  ActivateSource();
  for (const char* text : {"first words", "second words", "third words"}) Copy(text);

  ChooseFromMenu("f", "b");
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !MessageBoxId().isEmpty(); }))
      << "no message after File → Backup Database";
  QStringList copies = ListedCopies();
  ASSERT_EQ(copies.size(), 1);
  ASSERT_TRUE(QFileInfo(copies[0]).absoluteDir().exists());
  ASSERT_TRUE(QFile::exists(copies[0]));
  EXPECT_EQ(session_.Run("sqlite3", {"-readonly", copies[0], "PRAGMA integrity_check"}), "ok");
  const QString live_ids = ClipIds(session_.DatabasePath());
  EXPECT_EQ(live_ids.split(',').size(), 4);  // the welcome clip and the three copies
  EXPECT_EQ(ClipIds(copies[0]), live_ids);
  EXPECT_EQ(Read(copies[0], "SELECT COUNT(*) FROM CLIPDATA WHERE Name='third words'"), "1");

  Keys({"key", "Return"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return MessageBoxId().isEmpty(); }));
  // The exit backup is named by its second: one second later it has its own.
  QThread::msleep(1100);
  ActivateSource();
  Copy("copied last");
  DesktopSession::SendSigterm(*program_);
  ASSERT_TRUE(program_->waitForFinished(30000));
  EXPECT_EQ(program_->exitCode(), 0);

  copies = ListedCopies();
  ASSERT_EQ(copies.size(), 2);
  EXPECT_EQ(session_.Run("sqlite3", {"-readonly", copies[1], "PRAGMA integrity_check"}), "ok");
  EXPECT_EQ(Read(copies[1], "SELECT COUNT(*) FROM CLIPDATA WHERE Name='copied last'"), "1");
  EXPECT_EQ(ClipIds(copies[1]), ClipIds(session_.DatabasePath()));
}

TEST_F(BackupTest, PackShrinksTheFileAndKeepsEveryRowAndId) {
  ASSERT_TRUE(session_.MakeStore());
  // 10,000 text clips of about 1 KB each, then every other one deleted.
  session_.Sql(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
      "INSERT INTO CLIPDATA (CatID, Name, Size, Date, Window, Type, URL) "
      "SELECT (SELECT CatID FROM CLIPDATA WHERE Name='Welcome to Scrapwell'), 'clip ' || i, 1003, "
      "'12/17/2026 09:00:00', '', 'Text', '' FROM n; "
      "INSERT INTO BLOBS (ClipID, ITEM) SELECT ROWID, X'EFBBBF' || CAST(hex(randomblob(500)) AS "
      "BLOB) FROM CLIPDATA WHERE Name LIKE 'clip %'; "
      "DELETE FROM BLOBS WHERE ClipID % 2 = 0 AND ClipID IN (SELECT ROWID FROM CLIPDATA WHERE Name "
      "LIKE 'clip %'); "
      "DELETE FROM CLIPDATA WHERE ROWID % 2 = 0 AND Name LIKE 'clip %';");
  ASSERT_EQ(session_.Sql("SELECT COUNT(*) FROM CLIPDATA"), "5001");
  StartProgram();
  // Start-up is over once the window is there and has had a moment.
  QThread::msleep(1000);
  const QStringList dump = {"-readonly", session_.DatabasePath(),
                            ".dump CLIPDATA CATEGORIES SETTINGS RULES BLOBS"};
  const QString before = session_.Run("sqlite3", dump);
  ASSERT_TRUE(before.contains("INSERT INTO BLOBS")) << "no dump";
  const qint64 size_before = QFileInfo(session_.DatabasePath()).size();

  ChooseFromMenu("t", "p");
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    return QFileInfo(session_.DatabasePath()).size() < size_before * 2 / 3 &&
           !QFile::exists(session_.DatabasePath() + "-journal");
  })) << "the file did not shrink after Tools → Pack Database";
  EXPECT_TRUE(MessageBoxId().isEmpty()) << "Pack says nothing";
  // The file can be down to size a moment before Pack lets go of its lock
  // (the program's index work on another thread can hold it up just then):
  // a reader is refused until it does.
  QString after;
  DesktopSession::WaitFor([&] {
    after = session_.Run("sqlite3", dump);
    return !after.contains("database is locked");
  });
  EXPECT_TRUE(after == before) << after.left(400).toStdString();
  EXPECT_EQ(
      session_.Run("sqlite3", {"-readonly", session_.DatabasePath(), "PRAGMA integrity_check"}),
      "ok");
}

}  // namespace
}  // namespace scrapwell::e2e
