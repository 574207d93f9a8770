// A clip store that cannot be used at start: damaged files are never
// written, locks are waited out.
#include "mainwindow/frame/store_start.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "clips/clip_session.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "platform/fake/fake_registry.h"
#include "store/category_statements.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/error_guard.h"
#include "store/schema.h"
#include "support/actions.h"
#include "support/read_only_file.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

const QByteArray kNotADatabase =
    QByteArray("A shopping list, not a clip database.\n").repeated(100);

class StoreStartTest : public TempFolderTest {
 protected:
  // Starts the window on the data folder; `set_aside` answers the question.
  void Start(bool set_aside = false) {
    StartupServices services;
    services.resolve_data_folder = [this] { return folder(); };
    services.registry = &registry_;
    window_.set_question_box([this, set_aside](const QString& question) {
      questions_.append(question);
      return set_aside;
    });
    window_.set_message_box([this](const QString& message) { messages_.append(message); });
    window_.FormCreate(services);
  }
  // A store as a run of the program leaves it, holding one text clip.
  void MakeStoreWithAClip() {
    ClipSession session;
    TfrmMain first_run(session);
    StartupServices services;
    services.resolve_data_folder = [this] { return folder(); };
    services.registry = &registry_;
    first_run.FormCreate(services);
    ClipRecord record;
    record.category_id = session.categories.default_cat_id.toLongLong();
    record.name = "kept clip";
    record.size = 9;
    record.type = kClipTypeText;
    InsertClip(*first_run.store(), record, "kept clip");
    first_run.close();
  }
  QString DatabasePath() const { return PathOf("scrapwell.db3"); }
  QByteArray FileBytes(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  FakeRegistry registry_;
  QStringList questions_;
  QStringList messages_;
  ClipSession session_;
  TfrmMain window_{session_};
};

TEST_F(StoreStartTest, ADamagedStoreKeptByTheUserIsNeverWritten) {
  WriteFile(DatabasePath(), kNotADatabase);
  Start(/*set_aside=*/false);
  ASSERT_EQ(questions_.size(), 1);
  EXPECT_TRUE(questions_[0].contains(QDir::toNativeSeparators(DatabasePath())));
  EXPECT_TRUE(questions_[0].contains("file is not a database"));
  EXPECT_EQ(window_.store(), nullptr);
  EXPECT_TRUE(window_.StatusPanelText(0).contains(QDir::toNativeSeparators(DatabasePath())));
  // Commands and the close leave it alone.
  window_.Refresh1Click();
  window_.close();
  EXPECT_EQ(FileBytes(DatabasePath()), kNotADatabase);
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList({"scrapwell.db3"}));
}

TEST_F(StoreStartTest, ADamagedStoreIsSetAsideAndANewOneStarted) {
  WriteFile(DatabasePath(), kNotADatabase);
  Start(/*set_aside=*/true);
  ASSERT_NE(window_.store(), nullptr);
  EXPECT_FALSE(window_.session().categories.default_cat_id.isEmpty());
  const QStringList aside = QDir(folder()).entryList({"scrapwell.db3.damaged-*"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  EXPECT_EQ(FileBytes(PathOf(aside[0])), kNotADatabase);
  EXPECT_TRUE(window_.StatusPanelText(0).contains(aside[0]));
}

TEST_F(StoreStartTest, ALockHeldByAnotherProgramIsWaitedOutAndStartUpFinishesThen) {
  {
    ClipStore existing(DatabasePath());
    CreateOrUpgradeSchema(existing, nullptr);
  }
  ClipStore other_program(DatabasePath());
  other_program.ExecSQL("BEGIN EXCLUSIVE;");
  Start();
  EXPECT_EQ(window_.store(), nullptr);
  EXPECT_TRUE(window_.StatusPanelText(0).contains("in use by another program"));
  EXPECT_TRUE(questions_.isEmpty());

  other_program.ExecSQL("COMMIT;");
  ASSERT_TRUE(QTest::qWaitFor([&] { return window_.store() != nullptr; }, 10000));
  EXPECT_FALSE(window_.session().categories.default_cat_id.isEmpty());
  EXPECT_EQ(window_.StatusPanelText(0), "");
  EXPECT_TRUE(window_.state().first_activation);
}

// Once a lock ends, the start-up steps that were waiting purge and load the
// store from a signal's handler: a store error there is shown through the
// error guard, never thrown through Qt's signal delivery, and the window
// goes on with the store open.
TEST_F(StoreStartTest, AStoreErrorInTheStepsAfterALockIsReportedAndTheWindowGoesOn) {
  MakeStoreWithAClip();
  {
    ClipStore existing(DatabasePath());
    const qint64 work = CreateCategory(existing, 0, "Work");
    existing.ExecSQL("UPDATE CATEGORIES SET PurgeOpts='L00001' WHERE ROWID=?;", {work});
    for (const char* name : {"older", "newer"}) {
      ClipRecord record;
      record.category_id = work;
      record.name = name;
      record.type = kClipTypeText;
      InsertClip(existing, record, name);
    }
    // The start's purge of "Work" down to its newest clip is refused.
    existing.ExecSQL(
        "CREATE TRIGGER refuse_purge BEFORE DELETE ON CLIPDATA "
        "BEGIN SELECT RAISE(ABORT, 'purge refused'); END;");
  }
  ClipStore other_program(DatabasePath());
  other_program.ExecSQL("BEGIN EXCLUSIVE;");
  QStringList errors;
  SetErrorReporter([&](const QString& message) { errors.append(message); });
  Start();
  EXPECT_EQ(window_.store(), nullptr);

  other_program.ExecSQL("COMMIT;");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 10000));
  SetErrorReporter(nullptr);
  EXPECT_EQ(errors, QStringList({"SQLite Error 19 - purge refused"}));
  // The steps after the failing one are not run; the store stays open and
  // the window's event loop goes on.
  EXPECT_NE(window_.store(), nullptr);
  QTest::qWait(50);
  EXPECT_TRUE(window_.close());
}

TEST_F(StoreStartTest, AReadOnlyStoreIsShownWithANoteAndNeverWritten) {
  MakeStoreWithAClip();
  const QByteArray before = FileBytes(DatabasePath());
  // The first start left the database and its search index.
  const QStringList files = QDir(folder()).entryList(QDir::Files);
  const ReadOnlyFile protection(DatabasePath());
  if (!protection.ok()) GTEST_SKIP() << "this file system cannot write-protect a file";
  Start();
  ASSERT_NE(window_.store(), nullptr);
  EXPECT_TRUE(window_.store()->read_only());
  window_.FormShow();
  EXPECT_TRUE(window_.StatusPanelText(0).contains("is read-only"));
  EXPECT_TRUE(window_.StatusPanelText(0).contains(QDir::toNativeSeparators(DatabasePath())));
  // The clip kept beside the welcome clip of the first start.
  ASSERT_EQ(window_.clip_list().model().rowCount(), 2);
  EXPECT_EQ(window_.clip_list().model().Row(0).name, "kept clip");
  // Nothing could be stored, so capture is off and stays off.
  EXPECT_FALSE(window_.capture_state().capture_on);
  EXPECT_FALSE(ActionNamed(window_, "mnuCapOn")->isEnabled());
  EXPECT_TRUE(window_.viewer().EditView->isReadOnly());

  window_.Refresh1Click();
  window_.close();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
  EXPECT_TRUE(questions_.isEmpty());
  EXPECT_EQ(FileBytes(DatabasePath()), before);
  EXPECT_EQ(QDir(folder()).entryList(QDir::Files), files);
}

TEST_F(StoreStartTest, AReadOnlyFileThatIsNoClipStoreIsLeftAloneWithANote) {
  WriteFile(DatabasePath(), kNotADatabase);
  const ReadOnlyFile protection(DatabasePath());
  if (!protection.ok()) GTEST_SKIP() << "this file system cannot write-protect a file";
  Start(/*set_aside=*/true);
  EXPECT_EQ(window_.store(), nullptr);
  // It could not be renamed either, so nobody is asked.
  EXPECT_TRUE(questions_.isEmpty());
  EXPECT_TRUE(window_.StatusPanelText(0).contains("read-only and cannot be used"));
  window_.close();
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join("\n").toStdString();
  EXPECT_EQ(FileBytes(DatabasePath()), kNotADatabase);
}

}  // namespace
}  // namespace scrapwell
