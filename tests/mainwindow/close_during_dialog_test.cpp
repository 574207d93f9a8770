// The program told to end (a termination signal, the session's end: both
// close the window from the program) while one of its dialogs or boxes runs
// its own event loop: the dialog ends first, its command finishes, and the
// close follows with every exit step. Before, the close ran inside the
// dialog's loop and its command went on with the store already gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

#include "clip_list_fixture.h"
#include "mainwindow/common/command_set.h"
#include "store/clip_records.h"

namespace scrapwell {
namespace {

class EveryDialog;

struct DialogCase {
  const char* what;
  Command command;
  // Puts the window where the command opens its dialog.
  std::function<void(EveryDialog&)> prepare;
};

class EveryDialog : public ClipListTest, public testing::WithParamInterface<DialogCase> {
 public:
  EveryDialog() { real_boxes_ = true; }
  void SelectAClip() {
    AddClip(work_id_, "a clip");
    list().FillClipList();
    list().SelectRow(0);
    list().lstDetailsChange();
  }
  // The font dialog is for the editor on screen.
  void ShowTheEditor() {
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  void PutAClipInTheTrash() {
    AddClip(trash_id_, "thrown away");
    window_.EnableEmptyTrash(true);
  }
};

TEST_P(EveryDialog, ACloseFromTheProgramEndsTheDialogThenClosesWithItsExitSteps) {
  GetParam().prepare(*this);
  ASSERT_TRUE(window_.commands()[GetParam().command].isEnabled());
  bool closed = false;
  QObject::connect(&window_, &TfrmMain::Closed, [&] { closed = true; });
  // Once the dialog is up, the program is told to end as the termination
  // handler does it.
  QString dialog;
  QTimer told_to_end;
  told_to_end.setInterval(10);
  QObject::connect(&told_to_end, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    dialog = modal->metaObject()->className();
    told_to_end.stop();
    window_.close();
  });
  told_to_end.start();
  const QString data_folder = window_.session().data_folder;
  window_.commands()[GetParam().command].trigger();

  ASSERT_TRUE(QTest::qWaitFor([&] { return closed; }, 10000)) << "the window never closed";
  EXPECT_FALSE(dialog.isEmpty()) << "no dialog came up";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(window_.store(), nullptr);
  // The exit steps ran: the window's layout is in the store.
  ClipStore written(data_folder + "/scrapwell.db3");
  EXPECT_FALSE(written.GetSetting("Width").isEmpty());
}

const auto kNothing = [](EveryDialog&) {};

INSTANTIATE_TEST_SUITE_P(
    CloseDuringDialog, EveryDialog,
    testing::Values(DialogCase{"Options", Command::Options2, kNothing},
                    DialogCase{"About", Command::About1, kNothing},
                    DialogCase{"FiltersAndRules", Command::Filters1, kNothing},
                    DialogCase{"NewCategory", Command::mnuCategory, kNothing},
                    DialogCase{"CategoryProperties", Command::Properties1, kNothing},
                    DialogCase{"Find", Command::Find1, kNothing},
                    DialogCase{"NewEntryTitle", Command::mnuNew, kNothing},
                    DialogCase{"PageSetup", Command::PageSetup1, kNothing},
                    DialogCase{"Font", Command::mnuFont, [](EveryDialog& t) { t.ShowTheEditor(); }},
                    DialogCase{"ExportSaveDialog", Command::ExportCategoryList1, kNothing},
                    DialogCase{"ClipProperties", Command::mnuProp,
                               [](EveryDialog& t) { t.SelectAClip(); }},
                    DialogCase{"DeleteCategoryQuestion", Command::DeleteCategory1,
                               [](EveryDialog& t) { t.SelectAClip(); }},
                    DialogCase{"EmptyTrashQuestion", Command::EmptyTrash1,
                               [](EveryDialog& t) { t.PutAClipInTheTrash(); }},
                    DialogCase{"EmailWithoutAccount", Command::mnuSMTP,
                               [](EveryDialog& t) { t.SelectAClip(); }}),
    [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace scrapwell
