#include <sqlite3.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "clip_list_fixture.h"
#include "mainwindow/common/quiet_scroll_bar.h"
#include "mainwindow/common/shared_images.h"
#include "mainwindow/list/clip_id_loader.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "richtext/text_payload.h"
#include "store/error_guard.h"
#include "support/actions.h"

namespace scrapwell {
namespace {

const char* const kTextCommands[] = {"tbReformat",     "MergeClips1",   "popMergeToFile",
                                     "popMergeToClip", "mnuFindInClip", "mnuReplace",
                                     "ReformatClip1",  "mnuChangeCase", "SpellcheckClip1"};
const char* const kSelectionCommands[] = {"tbProperties",   "tbDelete",
                                          "tbCopy",         "tbSMTP",
                                          "mnuCut",         "mnuDel",
                                          "mnuCopy",        "popCopyClip",
                                          "popDeleteClip",  "popItemProperties",
                                          "mnuProp",        "SaveAs1",
                                          "mnuSMTP",        "Print1",
                                          "PrintPreview1",  "PrintSelectedClips1",
                                          "mnuProcessRules"};

TEST_F(ClipListTest, FillShowsTheCategoryNewestFirstWithItsStatusText) {
  EXPECT_EQ(model().rowCount(), 0);
  EXPECT_EQ(window_.StatusPanelText(2), "Work - 0 items     ");

  const qint64 old_clip = AddClip(work_id_, "first", kClipTypeText, {}, 12);
  const qint64 new_clip =
      AddClip(work_id_, "second", kClipTypeRtf, "http://example.com/a", 7, "not a date");
  SetHotkey(new_clip, "1K");
  AddClip(default_id_, "elsewhere");
  list().FillClipList();

  ASSERT_EQ(model().rowCount(), 2);
  EXPECT_EQ(window_.StatusPanelText(2), "Work - 2 items     ");
  EXPECT_EQ(Column(kNameColumn), QStringList({"second", "first"}));
  EXPECT_EQ(Column(kSizeColumn), QStringList({"7", "12"}));
  const QLocale locale;
  EXPECT_EQ(Cell(1, kDateColumn), locale.toString(QDate(2011, 3, 4), QLocale::ShortFormat) + " " +
                                      locale.toString(QTime(15, 4, 5), QLocale::ShortFormat));
  EXPECT_EQ(Cell(0, kDateColumn), "not a date");  // shown as stored
  EXPECT_EQ(Column(kWindowColumn), QStringList({"Editor", "Editor"}));
  EXPECT_EQ(Column(kTypeColumn), QStringList({"RTF", "Text"}));
  EXPECT_EQ(Column(kUrlColumn), QStringList({"http://example.com/a", ""}));
  EXPECT_EQ(Column(kHotkeyColumn), QStringList({"CTRL-ALT-K", ""}));
  EXPECT_EQ(Column(kClipIdColumn),
            QStringList({QString::number(new_clip), QString::number(old_clip)}));
  EXPECT_TRUE(window_.lstDetails->isColumnHidden(kClipIdColumn));
  EXPECT_EQ(model().headerData(kUrlColumn, Qt::Horizontal, Qt::DisplayRole).toString(), "URL");
}

// A fill whose read fails says so once in the status bar instead of passing
// for an empty category; a good fill leaves the message panel alone.
TEST_F(ClipListTest, AFillThatCannotReadSaysSoInTheStatusBar) {
  AddClip(work_id_, "first");
  int boxes = 0;
  window_.set_message_box([&](const QString&) { ++boxes; });
  QSignalSpy texts(&list(), &ClipList::StatusText);
  const auto messages = [&] {
    std::vector<std::string> shown;
    for (const QList<QVariant>& text : texts) {
      if (text[0].toInt() == 0) shown.push_back(text[1].toString().toStdString());
    }
    texts.clear();
    return shown;
  };

  window_.SetStatusPanelText(0, "notes of the shown clip");
  list().FillClipList();
  EXPECT_EQ(model().rowCount(), 1);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(window_.StatusPanelText(0).toStdString(), "notes of the shown clip");

  // Another program holds the file past the wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(store().file_path().toUtf8(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_busy_timeout(store().statement_handle(), 20);
  list().FillClipList();
  const std::string locked = "The clip list could not be read: SQLite Error 5 - database is locked";
  EXPECT_EQ(messages(), std::vector<std::string>{locked});
  EXPECT_EQ(window_.StatusPanelText(0).toStdString(), locked);
  EXPECT_EQ(model().rowCount(), 0);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  list().FillClipList();
  EXPECT_EQ(model().rowCount(), 1);
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(boxes, 0);
}

TEST_F(ClipListTest, RowIconFollowsTypeAndAddress) {
  AddClip(work_id_, "text");
  AddClip(work_id_, "picture", kClipTypeBitmap);
  AddClip(work_id_, "files", kClipTypeDropFiles);
  AddClip(work_id_, "drawing", " Metafile ");
  AddClip(work_id_, "picture from a page", kClipTypeBitmap, "http://example.com/p.png");
  list().FillClipList();
  std::vector<int> icons;
  for (const ClipRow& row : model().rows()) icons.push_back(ClipRowIcon(row));
  EXPECT_EQ(icons, std::vector<int>({kUrlClipIcon, kMetafileClipIcon, kDropFilesClipIcon,
                                     kBitmapClipIcon, kClipIcon}));
  EXPECT_FALSE(model().index(0, kNameColumn).data(Qt::DecorationRole).isNull());
}

TEST_F(ClipListTest, HotkeyItemsOnlyListsClipsWithAHotkey) {
  SetHotkey(AddClip(work_id_, "with"), "F5");
  SetHotkey(AddClip(work_id_, "empty"), "");
  SetHotkey(AddClip(work_id_, "absent"), QVariant());
  ActionNamed(window_, "mnuHKs")->trigger();
  EXPECT_EQ(Column(kNameColumn), QStringList({"with"}));
  EXPECT_EQ(Cell(0, kHotkeyColumn), "F5-");
  EXPECT_EQ(window_.StatusPanelText(2), "Work - 1 items     ");
  ActionNamed(window_, "mnuHKs")->trigger();
  EXPECT_EQ(model().rowCount(), 3);
}

TEST_F(ClipListTest, SelectingACategoryFillsTheListUnlessTheListIsQuiet) {
  AddClip(work_id_, "work clip");
  Show(trash_id_);
  EXPECT_EQ(window_.StatusPanelText(2), "Trash - 0 items     ");
  window_.state().list_quiet = true;
  Show(work_id_);
  EXPECT_EQ(window_.StatusPanelText(2), "Trash - 0 items     ");
  window_.state().list_quiet = false;
  Show(trash_id_);
  Show(work_id_);
  EXPECT_EQ(Column(kNameColumn), QStringList({"work clip"}));
}

TEST_F(ClipListTest, HeaderClicksFlipOrKeepTheDirection) {
  AddClip(work_id_, "b", kClipTypeText, {}, 10);
  AddClip(work_id_, "a", kClipTypeText, {}, 9);
  AddClip(work_id_, "C", kClipTypeText, {}, 100);
  list().FillClipList();
  QHeaderView* header = window_.lstDetails->header();

  // The name column is the sort column from the start, so the first click flips it.
  emit header->sectionClicked(kNameColumn);
  EXPECT_EQ(Column(kNameColumn), QStringList({"C", "b", "a"}));
  emit header->sectionClicked(kNameColumn);
  EXPECT_EQ(Column(kNameColumn), QStringList({"a", "b", "C"}));
  // Another column keeps the direction; sizes compare as numbers.
  emit header->sectionClicked(kSizeColumn);
  EXPECT_EQ(Column(kSizeColumn), QStringList({"9", "10", "100"}));
  emit header->sectionClicked(kSizeColumn);
  EXPECT_EQ(Column(kSizeColumn), QStringList({"100", "10", "9"}));
  EXPECT_EQ(window_.state().last_shown_row, -1);
}

TEST_F(ClipListTest, DateSortReadsTheStoredDates) {
  const qint64 late = AddClip(work_id_, "late", kClipTypeText, {}, 1, "01/02/2011 09:00:00");
  AddClip(work_id_, "early", kClipTypeText, {}, 1, "12/31/2010 11:59:59 PM");
  AddClip(work_id_, "undated", kClipTypeText, {}, 1, "garbage");
  AddClip(work_id_, "middle", kClipTypeText, {}, 1, "01/01/2011 10:00:00");
  list().FillClipList();
  emit window_.lstDetails->header()->sectionClicked(kDateColumn);  // ascending
  EXPECT_EQ(Column(kNameColumn), QStringList({"undated", "early", "middle", "late"}));

  // The stored value counts, not what the list read when it filled.
  store().ExecSQL("UPDATE CLIPDATA SET Date='01/01/2009 08:00:00' WHERE ROWID=?;", {late});
  emit window_.lstDetails->header()->sectionClicked(kDateColumn);  // descending
  EXPECT_EQ(Column(kNameColumn), QStringList({"middle", "early", "late", "undated"}));
}

TEST_F(ClipListTest, TextSortUpperCasesAsciiAndComparesCodes) {
  // Letters are folded upwards, so "_" (after "Z", before "a") follows
  // them; a character beyond the BMP compares by its first UTF-16 unit.
  for (const char* name :
       {"\u00e9t\u00e9", "\uff01", "zebra", "\U0001F600", "_under", "Apple", "apricot", "ZEBRA"}) {
    AddClip(work_id_, QString::fromUtf8(name));
  }
  list().FillClipList();
  emit window_.lstDetails->header()->sectionClicked(kWindowColumn);
  emit window_.lstDetails->header()->sectionClicked(kNameColumn);  // ascending, as before
  // Names equal but for case keep their order: the newer "ZEBRA" stays first.
  EXPECT_EQ(Column(kNameColumn),
            QStringList({"Apple", "apricot", "ZEBRA", "zebra", "_under", "\u00e9t\u00e9",
                         QString::fromUtf8("\U0001F600"), "\uff01"}));
}

TEST_F(ClipListTest, CommandsFollowTheSelection) {
  AddClip(work_id_, "text");
  AddClip(work_id_, "picture", kClipTypeBitmap);
  list().FillClipList();

  SelectRows({0});  // the picture
  for (const char* name : kSelectionCommands) EXPECT_TRUE(Enabled(name)) << name;
  for (const char* name : kTextCommands) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("mnuViewHTML"));  // no browser tab

  SelectRows({1});
  for (const char* name : kTextCommands) EXPECT_TRUE(Enabled(name)) << name;

  selection().clearSelection();
  for (const char* name : kSelectionCommands) EXPECT_FALSE(Enabled(name)) << name;
  for (const char* name : kTextCommands) {
    // The toolbar's Reformat stays as the last selection left it.
    EXPECT_EQ(Enabled(name), std::string(name) == "tbReformat") << name;
  }
}

TEST_F(ClipListTest, ClickEnablesTheAddressCommandsAndRemembersTheRow) {
  AddClip(work_id_, "plain");
  AddClip(work_id_, "page", kClipTypeText, "http://example.com/");
  list().FillClipList();
  SelectRows({0});
  list().lstDetailsClick();
  EXPECT_TRUE(Enabled("mnuLaunchURL"));
  EXPECT_EQ(window_.state().last_shown_row, 0);
  EXPECT_EQ(window_.SelectedClipId(), model().Row(0).id);
  SelectRows({1});
  list().lstDetailsClick();
  EXPECT_FALSE(Enabled("tbLaunch"));
  EXPECT_TRUE(shell_->opened_urls().isEmpty());  // "Launch URL on Select" is off
}

TEST_F(ClipListTest, DeletingInACategoryMovesToTheTrashAndInTheTrashForGood) {
  for (const char* name : {"a", "b", "c", "d"}) AddClip(work_id_, name);
  list().FillClipList();
  ASSERT_FALSE(Enabled("EmptyTrash1"));
  SelectRows({0, 1, 3});
  ActionNamed(window_, "tbDelete")->trigger();
  EXPECT_EQ(Column(kNameColumn), QStringList({"b"}));
  EXPECT_EQ(ClipsIn(trash_id_), 3);
  EXPECT_TRUE(Enabled("EmptyTrash1"));
  EXPECT_TRUE(Enabled("tbEmptyTrash"));
  EXPECT_EQ(window_.StatusPanelText(2), "Work - 1 items     ");

  Show(trash_id_);
  ASSERT_EQ(model().rowCount(), 3);
  list().SelectAll();
  ActionNamed(window_, "mnuDel")->trigger();
  EXPECT_EQ(model().rowCount(), 0);
  EXPECT_EQ(ClipsIn(trash_id_), 0);
  SqlQuery payloads = store().Query("SELECT COUNT(*) FROM BLOBS WHERE ClipID<>?;", {0});
  ASSERT_TRUE(payloads.Next());
  EXPECT_EQ(payloads.Int64(0), 2);  // the welcome clip's and "b"'s
  EXPECT_FALSE(Enabled("EmptyTrash1"));
  EXPECT_FALSE(Enabled("tbEmptyTrash"));
  EXPECT_FALSE(Enabled("tbDelete"));  // nothing left to select
}

TEST_F(ClipListTest, AfterDeletingTheLastRowTheFirstRowIsSelected) {
  for (const char* name : {"a", "b", "c"}) AddClip(work_id_, name);
  list().FillClipList();
  SelectRows({2});
  list().popDetDelClick();
  EXPECT_EQ(list().SelectedRow(), 0);
  EXPECT_EQ(selection().selectedRows().size(), 1);
  // In the middle, the next row moves into the place and stays selected.
  AddClip(work_id_, "d");
  list().FillClipList();  // d c b
  SelectRows({1});
  list().popDetDelClick();
  EXPECT_EQ(Column(kNameColumn), QStringList({"d", "b"}));
  EXPECT_EQ(list().SelectedRow(), 1);
  EXPECT_EQ(window_.state().last_shown_row, -1);
}

TEST_F(ClipListTest, AFailingDeleteKeepsWhatWasDoneBeforeIt) {
  for (const char* name : {"a", "b", "c", "d"}) AddClip(work_id_, name);
  store().ExecSQL(
      "CREATE TRIGGER refuse_c BEFORE UPDATE ON CLIPDATA WHEN OLD.Name='c' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  list().FillClipList();  // d c b a
  list().SelectAll();
  EXPECT_THROW(list().popDetDelClick(), StoreError);
  EXPECT_EQ(Column(kNameColumn), QStringList({"c", "b", "a"}));
  EXPECT_EQ(ClipsIn(trash_id_), 1);  // "d" stays in the Trash
  EXPECT_EQ(ClipsIn(work_id_), 3);
  EXPECT_EQ(window_.StatusPanelText(2), "Work - 3 items     ");
  EXPECT_TRUE(Enabled("EmptyTrash1"));
}

// The menu command runs through the error guard: the store's error reaches
// the error box instead of unwinding through Qt, and the window goes on.
TEST_F(ClipListTest, AFailingCommandShowsTheErrorBoxAndTheWindowGoesOn) {
  QStringList shown;
  SetErrorReporter([&](const QString& message) { shown.append(message); });
  for (const char* name : {"a", "b"}) AddClip(work_id_, name);
  store().ExecSQL(
      "CREATE TRIGGER refuse_b BEFORE UPDATE ON CLIPDATA WHEN OLD.Name='b' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  list().FillClipList();  // b a
  SelectRows({0});
  ActionNamed(window_, "mnuDel")->trigger();
  EXPECT_EQ(shown, QStringList({"SQLite Error 19 - refused"}));
  EXPECT_EQ(Column(kNameColumn), QStringList({"b", "a"}));

  // The next command works as usual.
  SelectRows({1});
  ActionNamed(window_, "mnuDel")->trigger();
  EXPECT_EQ(Column(kNameColumn), QStringList({"b"}));
  EXPECT_EQ(ClipsIn(trash_id_), 1);
  EXPECT_EQ(shown.size(), 1);
  SetErrorReporter(nullptr);
}

TEST_F(ClipListTest, OneDeleteKeyPressDeletesOnce) {
  window_.show();  // shows the default category
  QApplication::setActiveWindow(&window_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  Show(work_id_);
  for (const char* name : {"a", "b", "c", "d"}) AddClip(work_id_, name);
  list().FillClipList();
  window_.lstDetails->setFocus();

  SelectRows({0});
  QTest::keyClick(window_.lstDetails, Qt::Key_Delete);
  EXPECT_EQ(model().rowCount(), 3);
  SelectRows({0});
  QTest::keyClick(window_.lstDetails, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(model().rowCount(), 2);
  EXPECT_EQ(ClipsIn(trash_id_), 2);
}

TEST_F(ClipListTest, DropsOnTheShownCategoryOrTheRootMoveNothing) {
  AddClip(work_id_, "a");
  AddClip(work_id_, "b");
  list().FillClipList();
  QTreeWidgetItem* root = window_.etCategories->topLevelItem(0);
  EXPECT_FALSE(list().AcceptsDropOn(root));
  EXPECT_FALSE(list().AcceptsDropOn(FindCategoryItem(window_.etCategories, work_id_)));
  EXPECT_TRUE(list().AcceptsDropOn(FindCategoryItem(window_.etCategories, default_id_)));

  SelectRows({0, 1});
  list().DropOnCategory(work_id_);
  EXPECT_EQ(model().rowCount(), 2);
  EXPECT_EQ(ClipsIn(work_id_), 2);

  SelectRows({0});
  list().DropOnCategory(default_id_);
  EXPECT_EQ(Column(kNameColumn), QStringList({"a"}));
  EXPECT_EQ(ClipsIn(work_id_), 1);
  EXPECT_EQ(window_.StatusPanelText(2), "Work - 1 items     ");
}

TEST_F(ClipListTest, AddressesOpenInTheBrowserOnlyWhenTheyAreWebAddresses) {
  AddClip(work_id_, "page", kClipTypeText, "https://example.com/x");
  list().FillClipList();
  ActionNamed(window_, "mnuURLOnSelect")->setChecked(true);
  SelectRows({0});
  list().lstDetailsClick();
  list().lstDetailsClick();  // a click on the row already shown opens it again
  ASSERT_EQ(shell_->opened_urls().size(), 2);
  EXPECT_EQ(shell_->opened_urls()[0], QUrl("https://example.com/x"));

  list().LaunchURL("www.example.org");
  EXPECT_EQ(shell_->opened_urls().last(), QUrl("http://www.example.org"));
  for (const char* address : {"file:///usr/bin/xterm", "javascript:alert(1)", "/bin/sh", "x"}) {
    list().LaunchURL(address);
  }
  EXPECT_EQ(shell_->opened_urls().size(), 3);
  EXPECT_TRUE(window_.StatusPanelText(0).startsWith("Not a web address"));
}

TEST_F(ClipListTest, WebAddressesAreDrawnInTheLinkColourUnlessLinksAreOff) {
  AddClip(work_id_, "http://example.com", kClipTypeText, "http://example.com");
  window_.settings().URLColor = 0x0000FF;  // red, stored as 0x00BBGGRR
  list().FillClipList();
  EXPECT_EQ(model().index(0, kUrlColumn).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_TRUE(model().index(0, kSizeColumn).data(Qt::ForegroundRole).isNull());
  window_.settings().DisableURLs = "1";
  list().FillClipList();
  EXPECT_TRUE(model().index(0, kUrlColumn).data(Qt::ForegroundRole).isNull());
}

TEST_F(ClipListTest, EmptyingTheShownTrashEmptiesTheList) {
  AddClip(trash_id_, "old");
  Show(trash_id_);
  window_.EnableEmptyTrash(true);
  ASSERT_EQ(model().rowCount(), 1);
  window_.EmptyTrash1Click();
  EXPECT_EQ(model().rowCount(), 0);
  EXPECT_EQ(window_.StatusPanelText(2), "Trash - 0 items     ");
}

TEST_F(ClipListTest, ANewClipGoesOnTopAndTheShownRowFollowsIt) {
  AddClip(work_id_, "old");
  list().FillClipList();
  SelectRows({0});
  list().lstDetailsClick();
  EXPECT_EQ(list().InsertClipAtTop(AddClip(work_id_, "new")), 0);
  EXPECT_EQ(Column(kNameColumn), QStringList({"new", "old"}));
  EXPECT_EQ(window_.state().last_shown_row, 1);
  EXPECT_EQ(window_.StatusPanelText(2), "Work - 2 items     ");
  EXPECT_EQ(list().InsertClipAtTop(987654), -1);
}

TEST_F(ClipListTest, StartUpShowsTheDefaultCategoryWithItsFirstClipSelected) {
  window_.FormShow();
  EXPECT_EQ(window_.CurrentCategoryId(), default_id_);
  ASSERT_EQ(model().rowCount(), 1);  // the welcome clip
  EXPECT_EQ(list().SelectedRow(), 0);
  EXPECT_EQ(window_.state().last_shown_row, 0);
}

TEST_F(ClipListTest, DeletingOrMovingTheShownClipKeepsItsEditsAndEmptiesTheEditor) {
  ClipViewer& viewer = window_.viewer();
  const auto type_into_editor = [&](const QString& text) {
    viewer.EditView->moveCursor(QTextCursor::End);
    viewer.EditView->insertPlainText(text);
  };
  const auto payload_text = [&](qint64 id) {
    return PayloadPlainText(store().LoadClipPayload(id)).trimmed();
  };
  struct Case {
    const char* what;
    std::function<void()> act;
    qint64 lands_in;
  };
  const QList<Case> cases = {
      {"delete", [&] { list().popDetDelClick(); }, trash_id_},
      {"drop",
       [&] {
         // The drop comes while the rows are being dragged.
         window_.state().clip_dragging = true;
         list().DropOnCategory(default_id_);
         window_.state().clip_dragging = false;
       },
       default_id_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qint64 id = AddClip(work_id_, c.what);
    list().FillClipList();
    SelectRows({0});
    list().lstDetailsClick();
    type_into_editor(" edited");
    c.act();
    SqlQuery category = store().Query("SELECT CatID FROM CLIPDATA WHERE ROWID=?;", {id});
    ASSERT_TRUE(category.Next());
    EXPECT_EQ(category.Int64(0), c.lands_in);
    EXPECT_EQ(payload_text(id), QString("payload of %1 edited").arg(c.what));
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_TRUE(viewer.EditView->toPlainText().isEmpty());
    EXPECT_FALSE(viewer.EditView->isHidden());
    EXPECT_EQ(viewer.shown_clip_id(), 0);
    // What is typed now belongs to no clip and reaches none.
    type_into_editor("stray");
    viewer.EditViewExit();
    EXPECT_EQ(payload_text(id), QString("payload of %1 edited").arg(c.what));
  }
}

// Counts the paint events of widgets.
class PaintCounter : public QObject {
 public:
  void Watch(QWidget* widget) {
    widget->installEventFilter(this);
    counts_[widget] = 0;
  }
  int count(QWidget* widget) const { return counts_.value(widget); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++counts_[static_cast<QWidget*>(watched)];
    return false;
  }

 private:
  QHash<QWidget*, int> counts_;
};

// A copy redraws the rows and the viewer, not the window around them: the
// clip commands do not go off and on again, the headers ignore the row
// selection and a status panel's new text leaves the status bar's layout
// as it was.
TEST_F(ClipListTest, ACaptureRedrawsTheRowsAndNotTheToolbarHeaderOrStatusBar) {
  AddClip(work_id_, "older");
  list().FillClipList();
  list().ShowFirstClip();
  window_.resize(900, 600);
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  QTest::qWait(50);

  PaintCounter paints;
  QWidget* rows = window_.lstDetails->viewport();
  QWidget* header = window_.lstDetails->horizontalHeader()->viewport();
  QWidget* first_panel = window_.findChild<QLabel*>("StatusPanel1");
  QWidget* delete_button = window_.ToolBar1->widgetForAction(ActionNamed(window_, "tbDelete"));
  ASSERT_TRUE(first_panel && delete_button);
  QWidget* toolbar = window_.ToolBar1;
  for (QWidget* widget : {rows, header, first_panel, delete_button, toolbar}) paints.Watch(widget);
  QSignalSpy command_changes(ActionNamed(window_, "tbDelete"), &QAction::changed);
  list().ShowCapturedClip(AddClip(work_id_, "captured"), /*inserted=*/true);
  QTest::qWait(50);

  EXPECT_GT(paints.count(rows), 0);
  EXPECT_EQ(command_changes.count(), 0);
  for (QWidget* widget : {header, first_panel, delete_button, toolbar}) {
    EXPECT_EQ(paints.count(widget), 0) << widget->metaObject()->className();
  }
}

// A status text wider than its panel widens the panel, also when it was set
// while the window was hidden (in the tray, say).
TEST_F(ClipListTest, AStatusTextWiderThanItsPanelGetsTheRoomItNeeds) {
  window_.resize(1200, 600);
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  auto* panel = window_.findChild<QLabel*>("StatusPanel1");
  ASSERT_TRUE(panel);
  const auto whole_text_shown = [&] {
    return QTest::qWaitFor([&] { return panel->width() >= panel->sizeHint().width(); }, 3000);
  };
  const QString long_text(40, QChar('m'));
  panel->setText(long_text);
  EXPECT_TRUE(whole_text_shown()) << panel->width() << " of " << panel->sizeHint().width();

  panel->setText("short");
  window_.hide();
  panel->setText(long_text + "mmmm");
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  EXPECT_TRUE(whole_text_shown()) << panel->width() << " of " << panel->sizeHint().width();
}

// A row more in a long list does not move the slider by a pixel: the bar
// is left alone. A move it shows, or an end reached, redraws it.
TEST(QuietScrollBarTest, RedrawsOnlyWhatMovesTheSliderOrReachesAnEnd) {
  QuietScrollBar bar(Qt::Vertical);
  bar.resize(16, 300);
  bar.setRange(0, 100000);
  bar.setPageStep(20);
  bar.setValue(50000);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  QTest::qWait(20);
  PaintCounter paints;
  paints.Watch(&bar);
  const auto paints_after = [&](const std::function<void()>& change) {
    const int before = paints.count(&bar);
    change();
    QTest::qWait(20);
    return paints.count(&bar) - before;
  };
  EXPECT_EQ(paints_after([&] { bar.setMaximum(100001); }), 0);
  EXPECT_EQ(paints_after([&] { bar.setValue(50001); }), 0);
  EXPECT_GT(paints_after([&] { bar.setValue(90000); }), 0);
  EXPECT_GT(paints_after([&] { bar.setMaximum(1000); }), 0);  // the value is now the end
}

TEST_F(ClipListTest, CapturesAndRefreshShowTheTopClipOnTheClipTabWithoutOpeningIt) {
  ActionNamed(window_, "mnuURLOnSelect")->setChecked(true);
  const auto comments_in_front = [&] {
    window_.tc1->setCurrentIndex(1);
    ASSERT_TRUE(window_.viewer().CommentsShowing());
  };
  AddClip(work_id_, "older");
  list().FillClipList();
  comments_in_front();
  const qint64 captured = AddClip(work_id_, "page", kClipTypeText, "http://example.com/new");
  list().ShowCapturedClip(captured, /*inserted=*/true);
  EXPECT_EQ(list().SelectedClipId(), captured);
  EXPECT_EQ(window_.viewer().shown_clip_id(), captured);
  EXPECT_EQ(window_.tc1->currentIndex(), 0);
  EXPECT_TRUE(Enabled("mnuLaunchURL"));

  const qint64 top = AddClip(default_id_, "start page", kClipTypeText, "http://example.com/top");
  comments_in_front();
  window_.Refresh1Click();
  EXPECT_EQ(window_.CurrentCategoryId(), default_id_);
  EXPECT_EQ(window_.viewer().shown_clip_id(), top);
  EXPECT_EQ(window_.tc1->currentIndex(), 0);
  EXPECT_TRUE(shell_->opened_urls().isEmpty());
  // A click still opens the address.
  list().lstDetailsClick();
  EXPECT_EQ(shell_->opened_urls().size(), 1);
}

// "Item Properties" saves through the dialog; the row shows what was saved
// and the clips' hotkeys are registered anew. Cancel changes no row.
TEST_F(ClipListTest, ItemPropertiesSavesAndTheRowShowsTheNewNameAndHotkey) {
  AddClip(work_id_, "text");
  list().FillClipList();
  SelectRows({0});
  QSignalSpy hotkeys(&list(), &ClipList::HotkeysChanged);
  const auto keys = [](auto... pressed) {
    for (auto key : {pressed...}) QTest::keyClick(QApplication::focusWidget(), key);
  };
  const auto when_shown = [](std::function<void()> drive) {
    QTimer::singleShot(0, [drive] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_TRUE(dialog);
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      drive();
    });
  };
  when_shown([&] {
    keys(Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "Renamed");
    keys(Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space);  // the hot key box
    keys(Qt::Key_Tab, Qt::Key_Tab);                              // CTRL-ALT, then the key
    QTest::keyClicks(QApplication::focusWidget(), "k");
    keys(Qt::Key_Return);
  });
  ActionNamed(window_, "mnuProp")->trigger();
  EXPECT_EQ(model().Row(0).name, "Renamed");
  EXPECT_EQ(model().Row(0).hotkey_chars, "1K");
  EXPECT_EQ(hotkeys.count(), 1);

  when_shown([&] {
    keys(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), " more");
    keys(Qt::Key_Escape);
  });
  ActionNamed(window_, "popItemProperties")->trigger();
  EXPECT_EQ(model().Row(0).name, "Renamed");
}

}  // namespace
}  // namespace scrapwell

namespace scrapwell {
namespace {

// A category far longer than a page of rows read at once: the list shows
// it, sorts it, takes a new copy on top and deletes across pages, as it does
// with a short one.
TEST_F(ClipListTest, AHundredThousandClipsAreListedSortedAndDeletedAcrossPages) {
  store().ExecSQL(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
      "INSERT INTO CLIPDATA (CatID, Name, Size, Date, Window, Type, URL) SELECT ?, "
      "printf('clip %06d', i), 100001 - i, '03/04/2011 15:04:05', 'Editor', 'Text', '' FROM n;",
      {work_id_});
  list().FillClipList();
  // The first rows are listed at once; the rest come in while events run.
  EXPECT_EQ(model().rowCount(), ClipIdLoader::kFirstPieceIds);
  EXPECT_EQ(Cell(0, kNameColumn), "clip 100000");
  ASSERT_TRUE(QTest::qWaitFor([&] { return model().rowCount() == 100000; }, 10000));
  EXPECT_EQ(Cell(99999, kNameColumn), "clip 000001");

  // Sizes run against the ids: sorting by size turns the list round.
  list().lstDetailsColumnClick(kSizeColumn);
  EXPECT_EQ(Cell(0, kNameColumn), "clip 100000");
  EXPECT_EQ(Cell(0, kSizeColumn), "1");
  EXPECT_EQ(Cell(99999, kNameColumn), "clip 000001");
  list().lstDetailsColumnClick(kSizeColumn);
  EXPECT_EQ(Cell(0, kNameColumn), "clip 000001");
  EXPECT_EQ(Cell(99999, kNameColumn), "clip 100000");
  // Another column keeps the direction: names from the last.
  list().lstDetailsColumnClick(kNameColumn);
  EXPECT_EQ(Cell(0, kNameColumn), "clip 100000");
  EXPECT_EQ(Cell(50000, kNameColumn), "clip 050000");

  // A copy arrives while the user looks at the middle of the list: it goes
  // on top, and the row looked at still holds its clip, one place lower.
  const QModelIndex middle = model().index(50000, 0);
  window_.lstDetails->scrollTo(middle);
  const QString looked_at = Cell(50000, kNameColumn);
  const qint64 copied = AddClip(work_id_, "copied meanwhile");
  list().InsertClipAtTop(copied);
  EXPECT_EQ(Cell(0, kNameColumn), "copied meanwhile");
  EXPECT_EQ(Cell(50001, kNameColumn), looked_at);

  // A selection of 5,001 rows across many pages goes to the Trash whole.
  selection().select(QItemSelection(model().index(100, 0), model().index(5100, 0)),
                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
  const QString after_selection = Cell(5101, kNameColumn);
  const QString before_selection = Cell(99, kNameColumn);
  list().popDetDelClick();
  EXPECT_EQ(model().rowCount(), 100001 - 5001);
  EXPECT_EQ(ClipsIn(trash_id_), 5001);
  EXPECT_EQ(Cell(99, kNameColumn), before_selection);
  EXPECT_EQ(Cell(100, kNameColumn), after_selection);
}

// While the rows of a long category are still coming in, whatever needs
// every row gets them at once, a copy on top is listed once, and another
// category's rows never mix with the rest of the first one's.
TEST_F(ClipListTest, ALongCategoryComingInPiecesIsWholeWhereverEveryRowCounts) {
  const int count = ClipIdLoader::kFirstPieceIds + ClipIdLoader::kPieceIds + 5;
  store().ExecSQL(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
      "INSERT INTO CLIPDATA (CatID, Name, Size, Date, Window, Type, URL) SELECT ?, "
      "printf('clip %06d', i), i, '03/04/2011 15:04:05', 'Editor', 'Text', '' FROM n;",
      {count, work_id_});
  const auto expect_whole_list = [&](int rows) {
    ASSERT_EQ(model().rowCount(), rows);
    const std::vector<qint64>& ids = model().clip_ids();
    std::vector<qint64> newest_first = ids;
    std::sort(newest_first.rbegin(), newest_first.rend());
    EXPECT_EQ(std::adjacent_find(newest_first.begin(), newest_first.end()), newest_first.end());
  };

  list().FillClipList();
  ASSERT_LT(model().rowCount(), count);
  window_.lstDetails->selectAll();  // Ctrl+A
  expect_whole_list(count);
  EXPECT_EQ(int(selection().selectedRows().size()), count);

  list().FillClipList();
  list().InsertClipAtTop(AddClip(work_id_, "copied meanwhile"));
  QTest::keyClick(window_.lstDetails, Qt::Key_End);
  expect_whole_list(count + 1);
  EXPECT_EQ(selection().currentIndex().row(), count);
  EXPECT_EQ(Cell(count, kNameColumn), "clip 000001");

  list().FillClipList();
  list().lstDetailsColumnClick(kSizeColumn);  // a sort lists every row first
  expect_whole_list(count + 1);
  EXPECT_EQ(Cell(0, kNameColumn), "clip 000001");

  // Another category while the first is coming in: nothing more of it.
  list().FillClipList();
  Show(trash_id_);
  list().FillClipList();
  QTest::qWait(200);
  EXPECT_EQ(model().rowCount(), ClipsIn(trash_id_));
}

}  // namespace
}  // namespace scrapwell

namespace scrapwell {
namespace {

// Rows are read a page at a time as they are asked for, and only so many
// are kept.
TEST(ClipListModelTest, RowsAreReadAPageAtATimeAndBoundedInNumber) {
  ClipListModel model;
  std::vector<qint64> ids(200000);
  for (size_t i = 0; i < ids.size(); ++i) ids[i] = qint64(ids.size() - i);
  int reads = 0;
  size_t most_asked = 0;
  model.set_row_reader([&](const std::vector<qint64>& asked) {
    ++reads;
    most_asked = std::max(most_asked, asked.size());
    std::vector<ClipRow> rows;
    for (qint64 id : asked) {
      ClipRow row;
      row.id = id;
      row.name = QString("clip %1").arg(id);
      rows.push_back(row);
    }
    return rows;
  });
  model.SetClipIds(ids);
  EXPECT_EQ(reads, 0) << "nothing is read before it is shown";
  EXPECT_EQ(model.index(100000, kNameColumn).data().toString(), "clip 100000");
  EXPECT_EQ(model.index(100001, kNameColumn).data().toString(), "clip 99999");
  EXPECT_EQ(reads, 1) << "the neighbours came with the first row";
  EXPECT_LE(most_asked, size_t(ClipListModel::kPageRows));
  // Walking the whole list reads it page by page and never keeps it all.
  for (int row = 0; row < model.rowCount(); row += 97) {
    ASSERT_EQ(model.Row(row).id, ids[row]);
  }
  EXPECT_LT(reads, 200000 / 97);
  EXPECT_EQ(model.RowOfClip(7), 200000 - 7);
}

}  // namespace
}  // namespace scrapwell

namespace scrapwell {
namespace {

TEST_F(ClipListTest, HomeAndEndGoToTheFirstAndLastClip) {
  for (const char* name : {"oldest", "middle", "newest"}) AddClip(work_id_, name);
  list().FillClipList();
  list().SelectRow(1);
  window_.lstDetails->setCurrentIndex(model().index(1, kSizeColumn));
  QTest::keyClick(window_.lstDetails, Qt::Key_End);
  EXPECT_EQ(window_.lstDetails->currentIndex().row(), 2);
  EXPECT_EQ(Cell(window_.lstDetails->currentIndex().row(), kNameColumn), "oldest");
  QTest::keyClick(window_.lstDetails, Qt::Key_Home);
  EXPECT_EQ(window_.lstDetails->currentIndex().row(), 0);
  EXPECT_EQ(list().SelectedClipId(), model().ClipIdAt(0));
}

}  // namespace
}  // namespace scrapwell
