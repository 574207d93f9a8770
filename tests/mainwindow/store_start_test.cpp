// A clip store that cannot be used at start: damaged files are never
// written, locks are waited out.
#include "mainwindow/store_start.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>

#include "clips/clip_session.h"
#include "mainwindow/tfrm_main.h"
#include "platform/fake/fake_registry.h"
#include "store/clip_store.h"
#include "store/schema.h"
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
    window_.set_message_box([](const QString&) {});
    window_.FormCreate(services);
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

}  // namespace
}  // namespace scrapwell
