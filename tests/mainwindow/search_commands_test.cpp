// "Search Clips..." in the window: the dialog's answers, the list of hits
// and the status text.
#include "mainwindow/commands/search_commands.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "clip_list_fixture.h"
#include "clips/search_index_sync.h"
#include "dialogs/tfrm_find.h"

namespace scrapwell {
namespace {

class SearchCommandsTest : public ClipListTest {
 protected:
  void SetUp() override {
    ClipListTest::SetUp();
    window_.set_message_box([this](const QString& text) { messages_.append(text); });
    alpha_ = AddClip(work_id_, "alpha report");
    beta_ = AddClip(work_id_, "beta notes");
    trashed_ = AddClip(trash_id_, "alpha in the trash");
    SetClipNotes(store(), beta_, "ask Carol");
    list().FillClipList();
  }

  struct DialogRun {
    bool open_after_find = false;
  };
  // Opens the dialog by its command, fills it in and presses "Find Now";
  // a dialog still open afterwards is cancelled.
  DialogRun Find(const QString& text, int field, bool all_categories) {
    DialogRun run;
    window_.search_commands().set_dialog_opened([&](TfrmFind& dialog) {
      dialog.edtSearch->setText(text);
      dialog.rgSearch->button(field)->setChecked(true);
      dialog.rgCategories->button(all_categories ? 1 : 0)->setChecked(true);
      dialog.btnFind->click();
      run.open_after_find = dialog.isVisible();
      if (run.open_after_find) dialog.btnCancel->click();
    });
    ActionNamed(window_, "Find1")->trigger();
    return run;
  }
  std::vector<qint64> Listed() { return model().clip_ids(); }

  QStringList messages_;
  qint64 alpha_ = 0, beta_ = 0, trashed_ = 0;
};

TEST_F(SearchCommandsTest, HitsReplaceTheListAndNoHitKeepsTheDialogOpen) {
  EXPECT_FALSE(Find("ALPHA", 1, false).open_after_find);
  EXPECT_EQ(Listed(), (std::vector<qint64>{alpha_}));
  EXPECT_EQ(window_.StatusPanelText(2), "Search Results - 1 items        ");
  EXPECT_FALSE(window_.state().list_quiet);

  Find("alpha", 1, true);
  EXPECT_EQ(Listed(), (std::vector<qint64>{alpha_, trashed_}));

  const DialogRun none = Find("zebra", 1, true);
  EXPECT_TRUE(none.open_after_find);
  EXPECT_EQ(messages_, QStringList{kNoSearchHits});
  EXPECT_TRUE(Listed().empty());

  // Choosing a category again lists its clips.
  Show(trash_id_);
  EXPECT_EQ(Listed(), (std::vector<qint64>{trashed_}));
}

TEST_F(SearchCommandsTest, ACommentsHitBringsTheCommentsTabForward) {
  window_.tc1->setCurrentIndex(0);
  Find("carol", 4, false);
  EXPECT_EQ(Listed(), (std::vector<qint64>{beta_}));
  EXPECT_EQ(window_.tc1->currentIndex(), 1);
}

// Content is found through the index once it is filled, and by reading the
// clips before.
TEST_F(SearchCommandsTest, ContentSearchBeforeAndAfterTheIndexIsFilled) {
  ASSERT_TRUE(store().search_index_attached());
  Find("payload of BETA", 0, false);
  EXPECT_EQ(Listed(), (std::vector<qint64>{beta_}));

  SearchIndexSync* sync = window_.search_commands().index_sync();
  ASSERT_NE(sync, nullptr);
  QEventLoop loop;
  QObject::connect(&window_.search_commands(), &SearchCommands::IndexSyncFinished, &loop,
                   &QEventLoop::quit);
  if (sync->Start()) {
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
  }
  ASSERT_TRUE(store().search_index_complete());
  Find("payload of", 0, true);
  EXPECT_EQ(Listed(), (std::vector<qint64>{alpha_, beta_, trashed_}));
}

}  // namespace
}  // namespace scrapwell
