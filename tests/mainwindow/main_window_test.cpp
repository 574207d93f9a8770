// The frame's own behaviour on a started window: edits kept across the
// actions that replace the viewer, the Tools switches, the category tree's
// automatic expansion and activation from a second start.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSystemTrayIcon>
#include <QTest>
#include <functional>

#include "clip_list_fixture.h"
#include "mainwindow/commands/tray.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/frame/focus_paste.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "richtext/text_payload.h"
#include "store/category_statements.h"
#include "store/error_guard.h"
#include "store/registry_keys.h"
#include "store/rule_records.h"
#include "support/actions.h"

namespace scrapwell {
namespace {

using MainWindowTest = ClipListTest;

// Ended unattended (a termination signal, the session's end) with the exit
// backup failing: no box holds the program up; the problem goes to the log
// and is shown on the status bar at the next start, once.
TEST_F(MainWindowTest, AnUnattendedExitShowsNoBoxAndTellsItsProblemAtTheNextStart) {
  // Backup "1" turns on the backup at exit. A plain file where the Backups folder would go makes
  // that backup fail.
  window_.settings().Backup = "1";
  WriteFile(PathOf("Backups"), "a file where the backups' folder would go");
  QStringList boxes;
  // Any box the exit would show is collected here, and the list must stay empty.
  SetErrorReporter([&](const QString& message) { boxes.append(message); });
  bool closed = false;
  QObject::connect(&window_, &TfrmMain::Closed, [&] { closed = true; });
  window_.CloseUnattended();
  SetErrorReporter(nullptr);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
  // The problem note is read from the settings key under CurrentUser. An empty result means no
  // note is stored.
  const auto problems = [this] {
    return registry_.ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey,
                                kExitProblemsValue);
  };
  ASSERT_TRUE(problems());
  EXPECT_TRUE(problems()->startsWith("The database could not be backed up: "));

  // The start runs twice. The first start shows "When Scrapwell last ended: ..." in panel 0 and
  // removes the note. The second start finds no note and shows nothing, so the note is shown once.
  // Each start gets a fresh session and window, with the test folder and the shared registry_.
  for (const bool told : {true, false}) {
    ClipSession next_session;
    TfrmMain next_start(next_session);
    StartupServices services;
    services.resolve_data_folder = [this] { return folder(); };
    services.registry = &registry_;
    next_start.FormCreate(services);
    EXPECT_EQ(next_start.StatusPanelText(0).startsWith(
                  "When Scrapwell last ended: The database could not be backed up: "),
              told);
    EXPECT_FALSE(problems());
    next_start.close();
  }
}

TEST_F(MainWindowTest, EditsAreWrittenBackBeforeAnythingReplacesTheEditor) {
  struct Case {
    const char* what;
    std::function<void()> act;
  };
  // Menus and F5 leave the focus where it was, so the editor is never left.
  const QList<Case> cases = {
      {"category change", [&] { Show(trash_id_); }},
      {"refresh", [&] { ActionNamed(window_, "Refresh1")->trigger(); }},
      {"close", [&] { window_.FormCloseQuery(); }},
  };
  // For each case, a new clip is shown in the editor and " typed" is appended at its end. After
  // the action, the stored payload must end with it. For "refresh" the stored text must be
  // "payload of refresh typed", and trimmed() drops trailing whitespace before the comparison.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Show(work_id_);
    const qint64 id = AddClip(work_id_, c.what);
    list().FillClipList();
    list().ShowFirstClip();
    ClipEditor& editor = *window_.viewer().EditView;
    editor.moveCursor(QTextCursor::End);
    editor.insertPlainText(" typed");
    c.act();
    EXPECT_EQ(PayloadPlainText(store().LoadClipPayload(id)).trimmed(),
              QString("payload of %1 typed").arg(c.what));
  }
}

TEST_F(MainWindowTest, FlashPasteIsStoredAtOnceAndShownInTheSecondPanel) {
  QAction& flash_paste = *ActionNamed(window_, "mnuFlashPaste");
  ASSERT_FALSE(flash_paste.isChecked());
  EXPECT_EQ(window_.StatusPanelText(1), "FlashPaste Off");

  // One trigger updates the state, the check mark and the stored setting "1" at once, and panel 1
  // shows the new state.
  flash_paste.trigger();
  EXPECT_TRUE(window_.state().flash_paste);
  EXPECT_TRUE(flash_paste.isChecked());
  EXPECT_EQ(store().GetSetting("FlashPaste"), "1");
  EXPECT_EQ(window_.StatusPanelText(1), "FlashPaste On");

  flash_paste.trigger();
  EXPECT_FALSE(window_.state().flash_paste);
  EXPECT_FALSE(flash_paste.isChecked());
  EXPECT_EQ(store().GetSetting("FlashPaste"), "0");
  EXPECT_EQ(window_.StatusPanelText(1), "FlashPaste Off");

  // Switching off leaves another note in the panel standing.
  flash_paste.trigger();
  window_.SetStatusPanelText(1, "Loading category, please wait ... ");
  flash_paste.trigger();
  EXPECT_EQ(store().GetSetting("FlashPaste"), "0");
  EXPECT_EQ(window_.StatusPanelText(1), "Loading category, please wait ... ");

  // The tray menu's item is the same switch.
  ActionNamed(window_, "popFlashPaste")->trigger();
  EXPECT_TRUE(flash_paste.isChecked());
  EXPECT_TRUE(ActionNamed(window_, "popFlashPaste")->isChecked());
  EXPECT_EQ(store().GetSetting("FlashPaste"), "1");
}

TEST_F(MainWindowTest, StartingInTheTrayShowsNothingUntilTheIconIsClicked) {
  // With StartMin set and a tray available, ShowAtStart leaves the window hidden and shows only
  // the tray icon. processEvents lets anything queued by the start run before the checks.
  window_.settings().StartMin = "1";
  window_.tray().set_tray_available([] { return true; });
  window_.ShowAtStart();
  QApplication::processEvents();
  EXPECT_FALSE(window_.isVisible());
  EXPECT_TRUE(window_.state().hidden);
  EXPECT_TRUE(window_.tray().TrayIcon1->isVisible());
  EXPECT_FALSE(window_.state().first_activation);

  // A click on the icon shows it, with its clips.
  const qint64 clip = AddClip(default_id_, "waiting");
  emit window_.tray().TrayIcon1->activated(QSystemTrayIcon::Trigger);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  EXPECT_FALSE(window_.state().hidden);
  EXPECT_EQ(window_.SelectedClipId(), clip);
}

TEST_F(MainWindowTest, ThePickerHotkeyInOurOwnWindowIsAnOrdinaryCtrlV) {
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  AddClip(work_id_, "edited");
  list().FillClipList();
  list().ShowFirstClip();
  ClipEditor& editor = *window_.viewer().EditView;
  // The window must be active with the editor focused, so that PasteIntoFocusWidget pastes the
  // clipboard text into our editor.
  window_.activateWindow();
  editor.setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  editor.moveCursor(QTextCursor::End);
  QGuiApplication::clipboard()->setText(" and pasted");
  PasteIntoFocusWidget();
  EXPECT_TRUE(editor.toPlainText().endsWith(" and pasted")) << editor.toPlainText().toStdString();
}

TEST_F(MainWindowTest, StartingInTheTrayWithoutATrayLeavesTheWindowMinimised) {
  window_.settings().StartMin = "1";
  // Without a tray, StartMin leaves the window visible but minimised, and the hidden flag stays
  // false.
  window_.tray().set_tray_available([] { return false; });
  window_.ShowAtStart();
  QApplication::processEvents();
  EXPECT_TRUE(window_.isVisible());
  EXPECT_TRUE(window_.isMinimized());
  EXPECT_FALSE(window_.state().hidden);
}

TEST_F(MainWindowTest, RulesSwitchLastsForTheRunOnly) {
  QAction& rules = *ActionNamed(window_, "mnuRulesOn");
  ASSERT_TRUE(rules.isChecked());
  ASSERT_TRUE(window_.state().rules_enabled);
  // Each trigger flips both the run-time state and the check mark. No stored setting is looked at
  // here.
  rules.trigger();
  EXPECT_FALSE(window_.state().rules_enabled);
  EXPECT_FALSE(rules.isChecked());
  rules.trigger();
  EXPECT_TRUE(window_.state().rules_enabled);
  EXPECT_TRUE(rules.isChecked());
}

// "Filter Selected Clips" files the selected clips by the rules: only the
// selected ones a rule sends to another existing category move; a failing
// move ends the command with the moves before it kept and the error shown.
TEST_F(MainWindowTest, FilterSelectedClipsMovesWhatTheRulesSayAndKeepsMovesBeforeAFailure) {
  const qint64 filed = CreateCategory(store(), 0, "Filed");
  // Three rules in order. Clips from an editor window go to "Filed". Clips from mail go nowhere
  // (empty target). Clips from a terminal go back to Work, their own category.
  const auto rule = [](const char* name, const char* window, const QString& folder) {
    return RuleRecord{name, "1", "0", window, "-", "-", "", "0", folder, "0", "", "", ""};
  };
  InsertRule(store(), rule("to filed", "editor", QString::number(filed)));
  InsertRule(store(), rule("drop", "mail", ""));
  InsertRule(store(), rule("here", "terminal", QString::number(work_id_)));
  WriteRuleOrder(store(), {"to filed", "drop", "here"});
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) AddClip(work_id_, name);
  store().ExecSQL("UPDATE CLIPDATA SET Window='Mail' WHERE Name='e';");
  store().ExecSQL("UPDATE CLIPDATA SET Window='Terminal' WHERE Name='d';");
  // Rows 0 to 3 are f, e, d and c. f and c move to Filed. e has no target, and d's target is its
  // own category, so both stay. The list becomes e d b a, with 2 clips in Filed.
  list().FillClipList();  // f e d c b a
  SelectRows({0, 1, 2, 3});
  QStringList shown;
  SetErrorReporter([&](const QString& message) { shown.append(message); });
  ActionNamed(window_, "mnuProcessRules")->trigger();
  EXPECT_EQ(Column(kNameColumn), QStringList({"e", "d", "b", "a"}));
  EXPECT_EQ(ClipsIn(filed), 2);
  EXPECT_EQ(window_.StatusPanelText(2), "Work - 4 items     ");

  // The trigger makes any update of clip 'a' fail.
  store().ExecSQL(
      "CREATE TRIGGER refuse_a BEFORE UPDATE ON CLIPDATA WHEN OLD.Name='a' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  for (const char* name : {"g", "h"}) AddClip(work_id_, name);
  // After select-all the moves run in display order. h, g and b move to Filed (2+3=5). e and d
  // stay. The move of 'a' fails, the command ends with the earlier moves kept, and the SQLite
  // message is reported once.
  list().FillClipList();  // h g e d b a
  list().SelectAll();
  ActionNamed(window_, "mnuProcessRules")->trigger();
  EXPECT_EQ(shown, QStringList({"SQLite Error 19 - refused"}));
  EXPECT_EQ(Column(kNameColumn), QStringList({"e", "d", "a"}));
  EXPECT_EQ(ClipsIn(filed), 5);
  EXPECT_EQ(window_.StatusPanelText(2), "Work - 3 items     ");

  // With the rules switched off nothing moves.
  ActionNamed(window_, "mnuRulesOn")->trigger();
  store().ExecSQL("DROP TRIGGER refuse_a;");
  list().SelectAll();
  ActionNamed(window_, "mnuProcessRules")->trigger();
  EXPECT_EQ(Column(kNameColumn), QStringList({"e", "d", "a"}));
  SetErrorReporter(nullptr);
}

TEST_F(MainWindowTest, AutoExpandOpensTheSelectedCategory) {
  QTreeWidgetItem* work = FindCategoryItem(window_.etCategories, work_id_);
  // The child exists both in the tree and in the store, so Work has something to expand.
  auto* child = new QTreeWidgetItem(work, {"Child"});
  child->setData(0, kCategoryIdRole, CreateCategory(store(), work_id_, "Child"));
  for (const bool auto_expand : {false, true}) {
    SCOPED_TRACE(auto_expand);
    window_.settings().AutoExpand = auto_expand ? "True" : "False";
    // Each pass selects another category and collapses Work before selecting Work, so its expanded
    // state comes only from the AutoExpand setting.
    Show(default_id_);
    work->setExpanded(false);
    Show(work_id_);
    EXPECT_EQ(work->isExpanded(), auto_expand);
  }
}

TEST_F(MainWindowTest, ActivationFromASecondStartKeepsAMaximisedWindowMaximised) {
  window_.showMaximized();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  window_.showMinimized();
  QApplication::processEvents();
  ASSERT_TRUE(window_.isMinimized());
  // The window was maximised before it was minimised. The activation message must bring it back
  // maximised, not at normal size.
  window_.OnActivateMessage();
  QApplication::processEvents();
  EXPECT_FALSE(window_.isMinimized());
  EXPECT_TRUE(window_.isMaximized());
}

}  // namespace
}  // namespace scrapwell
