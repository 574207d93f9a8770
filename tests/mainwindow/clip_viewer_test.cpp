/*
 * Drives the main window's clip viewer through a fresh data folder and checks what it shows,
 * enables and writes back for each kind of clip. The fixture builds the whole window once per test
 * and reaches the viewer, the store, the editor's document and the named actions through it. Most
 * tests follow one path: a clip is stored, shown with ShowClip, changed through the editor, the
 * comments box or an action, and then left through EditViewExit or a focus change. The test then
 * reads the store's columns and payload back. Message boxes are captured into a list, and the
 * spell, word-list and link dialogs are swapped for callbacks, so no test waits on a modal window.
 */
#include "mainwindow/viewer/clip_viewer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>

#include "clip_payloads.h"
#include "clips/clip_session.h"
#include "mainwindow/common/category_tree_widget.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/list/clip_list_view.h"
#include "mainwindow/viewer/clip_document_loader.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/clip_spelling.h"
#include "mainwindow/viewer/edit_bar.h"
#include "mainwindow/viewer/find_replace_dialog.h"
#include "mainwindow/viewer/image_view.h"
#include "mainwindow/viewer/spell_check_dialog.h"
#include "mainwindow/viewer/text_tools.h"
#include "picture/image_cache.h"
#include "platform/fake/fake_registry.h"
#include "richtext/edit_cache.h"
#include "richtext/rtf_writer.h"
#include "richtext/spell_checker.h"
#include "richtext/text_payload.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "support/actions.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// The main window started on a fresh data folder; messages are collected.
class ClipViewerTest : public TempFolderTest {
 protected:
  // The data folder is resolved to the test's temporary folder and the registry is a fake, so each
  // test starts without any stored clips or settings. Message box text is appended to messages_
  // rather than shown.
  void SetUp() override {
    StartupServices services;
    services.resolve_data_folder = [this] { return folder(); };
    services.registry = &registry_;
    window_.set_message_box([this](const QString& text) { messages_.append(text); });
    window_.FormCreate(services);
  }

  // Every accessor goes through window_, so they are only valid after SetUp has run FormCreate.
  ClipViewer& viewer() { return window_.viewer(); }
  ClipStore& store() { return *window_.store(); }
  // The editor's live document; edits made through it are what EditViewExit compares and writes
  // back.
  QTextDocument& document() { return *viewer().EditView->document(); }
  // The words live spelling underlines in the first paragraph.
  QStringList SpellUnderlined() {
    // QTextLayout::formats() holds the layout's overlay ranges, not the document's own character
    // formats. Only ranges drawn with the spell-check underline style are collected, and each is
    // turned back into its word by start and length.
    QStringList words;
    const QTextBlock block = document().firstBlock();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
      if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) {
        words << block.text().mid(range.start, range.length);
      }
    }
    return words;
  }

  // Every clip goes into category 1 under the name "clip", with SIZE set to the payload's byte
  // count. A null notes string sets no notes at all. An empty but non-null string does store empty
  // notes.
  qint64 AddClip(const QString& type, const QByteArray& payload, const QString& notes = {}) {
    ClipRecord record;
    record.category_id = 1;
    record.name = "clip";
    record.size = payload.size();
    record.type = type;
    const qint64 id = InsertClip(store(), record, payload);
    if (!notes.isNull()) SetClipNotes(store(), id, notes);
    return id;
  }
  QString Column(qint64 id, const char* column) {
    // ColumnByName looks the name up in this SELECT, so only SIZE, TYPE and NOTES can be asked
    // for. A missing row gives the marker text rather than an empty string, so it cannot pass for
    // an empty column.
    SqlQuery query = store().Query("SELECT SIZE, TYPE, NOTES FROM CLIPDATA WHERE ROWID=?", {id});
    if (!query.Next()) return "<no row>";
    return query.Text(ColumnByName(query, column));
  }
  bool Enabled(const char* name) {
    QAction* action = ActionNamed(window_, name);
    // Returns the named action's enabled state, looked up in the window by its object name.
    return (action ? action : ActionNamed(window_, name))->isEnabled();
  }
  // Replaces the editor's text as typing over all of it does.
  void SetEditorText(const QString& text) {
    // Selecting the whole document and inserting over it goes through the editor's normal editing
    // path, so it counts as a change. Moving to the start afterwards leaves no selection, and
    // later finds begin at position 0.
    QTextCursor all(&document());
    all.select(QTextCursor::Document);
    all.insertText(text);
    viewer().EditView->moveCursor(QTextCursor::Start);
  }
  void TypeIntoComments(const QString& text) {
    viewer().memoComments->selectAll();
    viewer().memoComments->insertPlainText(text);
  }
  void Select(int start, int end) {
    // The anchor goes at start and the position at end, so selectedText() gives the characters in
    // [start, end). For example, Select(6, 11) on "Hello wORLD" selects "wORLD".
    QTextCursor cursor = viewer().EditView->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    viewer().EditView->setTextCursor(cursor);
  }

  // Members are built in the order they are declared. session_ must therefore come before window_,
  // which takes a reference to it.
  FakeRegistry registry_;
  ClipSession session_;
  TfrmMain window_{session_};
  QStringList messages_;
};

// The text-only commands that the tests expect a picture or a partly shown clip to disable and a
// text clip to enable, named by their action object names.
const char* const kTextCommands[] = {"Format1",       "mnuChangeCase",   "popChangeCase",
                                     "ReformatClip1", "Undo1",           "mnuPaste",
                                     "popPaste",      "SpellcheckClip1", "tbSpellCheck"};

TEST_F(ClipViewerTest, PictureClipDisablesTheTextCommandsAndATextClipEnablesThemAgain) {
  // The metafile is read from the folder named by SCRAPWELL_FIXTURES. The ASSERT stops the test
  // when that folder or file is missing, rather than storing an empty picture.
  const QByteArray metafile = Fixture("picture/drawing.emf");
  ASSERT_FALSE(metafile.isEmpty());
  const qint64 picture = AddClip(kClipTypeMetafile, metafile, "about the drawing");
  const qint64 text = AddClip(kClipTypeText, "plain words");

  viewer().ShowClip(picture);
  EXPECT_TRUE(viewer().ImageShowing());
  EXPECT_TRUE(viewer().EditView->isHidden());
  EXPECT_TRUE(viewer().EditBar->isHidden());
  EXPECT_FALSE(viewer().ImageView->picture().isNull());
  // The name is streamed into each failure, so a failing loop step says which action was wrong.
  for (const char* name : kTextCommands) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("tbFont"));
  EXPECT_FALSE(Enabled("tbReformat"));
  EXPECT_TRUE(Enabled("mnuProp"));
  EXPECT_EQ(viewer().memoComments->toPlainText(), "about the drawing");
  // The viewer stays on page 0; the comments toggle in a later test moves it to page 1.
  EXPECT_EQ(window_.tc1->currentIndex(), 0);

  viewer().ShowClip(text);
  EXPECT_FALSE(viewer().ImageShowing());
  EXPECT_FALSE(viewer().EditView->isHidden());
  EXPECT_EQ(document().toPlainText(), "plain words");
  for (const char* name : kTextCommands) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_TRUE(Enabled("tbReformat"));
  // Without the browser tab there is no HTML view.
  EXPECT_FALSE(Enabled("mnuViewHTML"));
  EXPECT_FALSE(Enabled("popViewHTML"));
  EXPECT_EQ(viewer().memoComments->toPlainText(), "");

  // Id 0 stands for no selected clip, and without a clip the properties command is off.
  viewer().ShowClip(0);
  EXPECT_FALSE(Enabled("mnuProp"));
}

// A text clip of about `bytes`, stored as the capture stores text: numbered
// lines in one font, as RTF.
QByteArray LargeTextPayload(qsizetype bytes) {
  // Lines are appended until the text reaches at least `bytes` characters, so the result slightly
  // overshoots. EditCache then streams it as RTF in one font, size and colour, as the capture
  // does.
  QString text;
  for (int line = 0; text.size() < bytes; ++line) {
    text += QString("line %1 of a copy far larger than anybody reads\n").arg(line);
  }
  EditCache cache;
  cache.SetFormattedText(text, "Arial", 10, Qt::black);
  return cache.StreamOut();
}

TEST_F(ClipViewerTest, AHugeClipShowsItsBeginningReadOnlyUntilShownWhole) {
  // 3 << 20 is 3,145,728 characters, well past the point where the viewer shows only a beginning.
  const QByteArray payload = LargeTextPayload(3 << 20);
  const QString whole = PayloadPlainText(payload);
  const qint64 id = AddClip(kClipTypeText, payload);
  viewer().ShowClip(id);
  EXPECT_TRUE(viewer().shown_in_part());
  EXPECT_FALSE(viewer().PartialNote->isHidden());
  EXPECT_TRUE(viewer().EditView->isReadOnly());
  const QString beginning = DocumentPlainText(document());
  // The beginning must be substantial, more than 200 KiB of text, yet no longer than
  // kBeginningBytes.
  EXPECT_GT(beginning.size(), 200 * 1024);
  EXPECT_LE(beginning.size(), ClipViewer::kBeginningBytes);
  // The last line shown may be cut; the ones before it are the clip's.
  EXPECT_TRUE(whole.startsWith(beginning.left(beginning.lastIndexOf("\r\n"))));
  for (const char* name : kTextCommands) EXPECT_FALSE(Enabled(name)) << name;
  EXPECT_FALSE(Enabled("tbReformat"));
  // Leaving the editor never writes the beginning over the clip.
  viewer().EditViewExit();
  // The payload must still equal the stored bytes exactly.
  EXPECT_EQ(store().LoadClipPayload(id), payload);

  viewer().ShowWholeClip();
  // ShowWholeClip reads in the background, so the test polls until the partial state clears,
  // allowing up to 60 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer().shown_in_part(); }, 60000));
  EXPECT_TRUE(viewer().PartialNote->isHidden());
  EXPECT_FALSE(viewer().EditView->isReadOnly());
  EXPECT_EQ(DocumentPlainText(document()), whole);
  for (const char* name : kTextCommands) EXPECT_TRUE(Enabled(name)) << name;
  EXPECT_TRUE(Enabled("tbReformat"));
  // Shown whole, the clip is edited and written back as any other.
  viewer().EditView->moveCursor(QTextCursor::End);
  viewer().EditView->insertPlainText("the end");
  viewer().EditViewExit();
  // After the edit, the plain text of the stored payload must be the full text plus the typed
  // words.
  EXPECT_EQ(PayloadPlainText(store().LoadClipPayload(id)), whole + "the end");
}

TEST_F(ClipViewerTest, AClipChosenWhileTheWholeOfAnotherIsReadStaysShown) {
  // The huge clip's whole read is started and another clip is chosen before that read can finish.
  const qint64 huge = AddClip(kClipTypeText, LargeTextPayload(3 << 20));
  const qint64 small = AddClip(kClipTypeText, "small clip");
  viewer().ShowClip(huge);
  viewer().ShowWholeClip();
  viewer().ShowClip(small);
  // However long the read takes (the sanitizers slow it down many times),
  // its end changes nothing of what is shown.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer().ReadingWholeClip(); }, 60000));
  // Lets any result the finished read has queued be delivered before the shown clip is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(document().toPlainText(), "small clip");
  EXPECT_FALSE(viewer().shown_in_part());
  EXPECT_FALSE(viewer().EditView->isReadOnly());
  EXPECT_TRUE(viewer().PartialNote->isHidden());
}

TEST(PayloadBeginningTest, CutsWhereTheReaderStillMakesSenseOfIt) {
  // Each case gives a payload, a byte limit and the exact beginning expected. RTF is cut at the
  // byte limit as it stands, and a limit past the end returns the payload whole.
  const QByteArray rtf = "{\\rtf1\\ansi some words\\par more words\\par}";
  // "a" takes one byte and each é takes two. A limit of 4 would end halfway through the second é,
  // so the cut falls back to 3; a limit of 5 ends on a character boundary and is kept.
  const QByteArray utf8 = QString("a").append(QString(u'\u00E9').repeated(10)).toUtf8();
  // "ab" and a character outside the BMP (a surrogate pair), UTF-16LE.
  const QByteArray utf16 = QByteArray(
      "\xFF\xFE"
      "a\0b\0\x3D\xD8\x00\xDE",
      10);
  const struct {
    QByteArray payload;
    qsizetype max_bytes;
    QByteArray beginning;
  } cases[] = {
      {rtf, 12, rtf.left(12)}, {rtf, 1000, rtf},
      {utf8, 4, utf8.left(3)},                             // "a" and one two-byte character
      {utf8, 5, utf8.left(5)}, {utf16, 9, utf16.left(6)},  // the pair is not split
      {utf16, 10, utf16},
  };
  for (const auto& c : cases) {
    // The hex payload and the limit label each failing case.
    SCOPED_TRACE(c.payload.toHex().toStdString() + " " + std::to_string(c.max_bytes));
    EXPECT_EQ(PayloadBeginning(c.payload, c.max_bytes), c.beginning);
  }
}

TEST_F(ClipViewerTest, APayloadThatIsNoPictureLeavesTheImageAsItWas) {
  // A valid 40 by 30 bitmap is shown first, so the test can check that an unreadable one leaves it
  // in place.
  const qint64 good = AddClip(kClipTypeBitmap, BitmapPayload(40, 30));
  const qint64 bad = AddClip(kClipTypeBitmap, "not a bitmap");
  viewer().ShowClip(good);
  viewer().ShowClip(bad);
  // An unreadable payload raises no message box, and the previous picture keeps its 40 by 30 size.
  EXPECT_TRUE(messages_.isEmpty());
  EXPECT_EQ(viewer().ImageView->picture().size(), QSize(40, 30));
}

TEST_F(ClipViewerTest, LeavingTheEditorWritesTheClipBackOnlyWhenItWasChanged) {
  // A word processor's RTF that our writer would put differently.
  const QByteArray original = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 hello there\\par}";
  const qint64 id = AddClip(kClipTypeRtf, original);
  // The window is shown and made active so that setFocus calls below produce focus-in and
  // focus-out events. Qt only delivers these to an active window.
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  viewer().ShowClip(id);
  // Moves focus into the editor and then to the category tree, with event processing after each
  // step so the focus events and the exit handling run.
  const auto click_in_and_out = [this] {
    viewer().EditView->setFocus();
    QApplication::processEvents();
    window_.etCategories->setFocus();
    QApplication::processEvents();
  };
  click_in_and_out();
  EXPECT_FALSE(window_.state().editor_has_focus);
  // Only visiting the editor must keep the word processor's bytes, even though rewriting them
  // would change them.
  EXPECT_EQ(store().LoadClipPayload(id), original);

  viewer().EditView->setFocus();
  viewer().EditView->moveCursor(QTextCursor::End);
  viewer().EditView->insertPlainText("!");
  window_.etCategories->setFocus();
  QApplication::processEvents();
  const QByteArray stored = store().LoadClipPayload(id);
  // After a change, the payload is exactly the RTF writer's output for the document. SIZE follows
  // the new byte count and TYPE is "RTF".
  EXPECT_EQ(stored, WriteRtf(document()));
  EXPECT_TRUE(PayloadPlainText(stored).startsWith("hello there!"));
  EXPECT_EQ(Column(id, "SIZE").toLongLong(), stored.size());
  EXPECT_EQ(Column(id, "TYPE"), "RTF");

  // Written once: the next visit without a change writes nothing again.
  store().ReplaceClipPayload("left alone", id);
  click_in_and_out();
  EXPECT_EQ(store().LoadClipPayload(id), "left alone");
}

TEST_F(ClipViewerTest, AnEditIsWrittenBackWhateverTheHiddenBufferHolds) {
  const qint64 id = AddClip(kClipTypeText, "old text");
  viewer().ShowClip(id);
  // Here the editor and the session's hidden edit cache hold the same text, yet the edit must
  // still be stored.
  SetEditorText("same text");
  window_.session().edit_cache.SetText("same text");
  viewer().EditViewExit();
  EXPECT_EQ(PayloadPlainText(store().LoadClipPayload(id)).trimmed(), "same text");
  SetEditorText("");
  viewer().EditViewExit();
  // An emptied editor is still written as an RTF document without text, not as an empty payload.
  EXPECT_TRUE(store().LoadClipPayload(id).startsWith("{\\rtf"));
  EXPECT_TRUE(PayloadPlainText(store().LoadClipPayload(id)).trimmed().isEmpty());
}

TEST_F(ClipViewerTest, DropFilesBecomeTextOnlyWhenALineIsNoExistingPath) {
  const QString first = PathOf("one.txt");
  const QString second = PathOf("two.txt");
  WriteFile(first, "1");
  WriteFile(second, "2");
  struct Row {
    QString edited;
    QString type;
  };
  // Each row gives the edited text and the type it should leave. The type stays "Drop Files" only
  // when every line names an existing file. A missing path, a plain word, an empty text or a
  // folder turns the clip into "Text".
  const QList<Row> rows = {
      {first + "\n" + second, "Drop Files"}, {first + "\n" + PathOf("missing.txt"), "Text"},
      {"just words\n" + second, "Text"},     {"", "Text"},  // names no file at all
      {folder() + "\n" + first, "Text"},                    // a folder is no file
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.edited.toStdString());
    // A fresh file-list clip and a fresh signal spy are made for each row, so counts and types do
    // not carry over between rows.
    const qint64 id = AddClip(kClipTypeDropFiles, (first + "\r\n" + second).toUtf8());
    QSignalSpy changed(&viewer(), &ClipViewer::ClipTypeChanged);
    viewer().ShowClip(id);
    SetEditorText(row.edited);
    viewer().EditViewExit();
    EXPECT_EQ(Column(id, "TYPE"), row.type);
    // ClipTypeChanged fires once, carrying the clip id and "Text", exactly when the type changed.
    EXPECT_EQ(changed.count(), row.type == "Text" ? 1 : 0);
    if (!changed.isEmpty()) {
      EXPECT_EQ(changed.first().value(0).toLongLong(), id);
      EXPECT_EQ(changed.first().value(1).toString(), "Text");
    }
  }
}

TEST_F(ClipViewerTest, ListRowFollowsAFileListThatBecameText) {
  const qint64 id = AddClip(kClipTypeDropFiles, PathOf("one.txt").toUtf8());
  // The clip is moved to category 2 and that category is selected, so the list model holds a row
  // for it.
  SetClipCategory(store(), id, 2);
  window_.etCategories->setCurrentItem(FindCategoryItem(window_.etCategories, 2));
  ClipListModel& model = window_.clip_list().model();
  const int row = model.RowOfClip(id);
  ASSERT_GE(row, 0);
  viewer().ShowClip(id);
  SetEditorText("no longer a path");
  viewer().EditViewExit();
  // The list row is looked up again after the edit and must show the new type.
  EXPECT_EQ(model.Row(model.RowOfClip(id)).type, "Text");
}

TEST_F(ClipViewerTest, NothingIsWrittenWithoutAShownTextClip) {
  const qint64 picture = AddClip(kClipTypeBitmap, BitmapPayload(10, 10));
  viewer().ShowClip(picture);
  // Leaving the editor while a picture is shown changes nothing about that clip.
  viewer().EditViewExit();
  EXPECT_EQ(Column(picture, "TYPE"), "Bitmap");
  const qint64 text = AddClip(kClipTypeText, "kept");
  viewer().ShowClip(text);
  viewer().ShowClip(0);  // the selection went away
  // Text typed after the selection went away must not reach the last text clip that was shown.
  SetEditorText("typed into nothing");
  viewer().EditViewExit();
  EXPECT_EQ(store().LoadClipPayload(text), "kept");
}

TEST_F(ClipViewerTest, CommentsAreWrittenBackWhenChangedEvenToEmpty) {
  const qint64 id = AddClip(kClipTypeText, "text", "old note");
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  viewer().ShowClip(id);
  // The toggle moves the viewer to the comments page, 1, hides the editing bar and disables the
  // font commands. Toggling again returns it to page 0 with the bar shown.
  viewer().ToggleClipComments1Click();
  EXPECT_EQ(window_.tc1->currentIndex(), 1);
  EXPECT_TRUE(viewer().EditBar->isHidden());
  EXPECT_FALSE(Enabled("tbFont"));
  EXPECT_FALSE(Enabled("mnuFont"));

  // Visited without a change: nothing is written.
  SetClipNotes(store(), id, "changed elsewhere");
  viewer().memoComments->setFocus();
  window_.etCategories->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(Column(id, "NOTES"), "changed elsewhere");

  viewer().memoComments->setFocus();
  TypeIntoComments("first line\nsecond line");
  window_.etCategories->setFocus();
  QApplication::processEvents();
  // A line break typed in the comments box is stored as CRLF.
  EXPECT_EQ(Column(id, "NOTES"), "first line\r\nsecond line");

  TypeIntoComments("");
  viewer().memoCommentsExit();
  EXPECT_EQ(Column(id, "NOTES"), "");
  // Emptied comments are stored as an empty string, not NULL, so `NOTES IS NULL` gives 0.
  SqlQuery is_null = store().Query("SELECT NOTES IS NULL FROM CLIPDATA WHERE ROWID=?", {id});
  ASSERT_TRUE(is_null.Next());
  EXPECT_EQ(is_null.Int64(0), 0);

  viewer().ToggleClipComments1Click();
  EXPECT_EQ(window_.tc1->currentIndex(), 0);
  EXPECT_FALSE(viewer().EditBar->isHidden());
}

TEST_F(ClipViewerTest, ReformatCanBeUndoneFromTheBackupFileOnce) {
  const qint64 id = AddClip(kClipTypeText, "a   b\n c");
  viewer().ShowClip(id);
  // Reformatting collapses runs of spaces and the line break into single spaces, turning "a   b\n
  // c" into "a b c". It also writes a backup file into the data folder.
  window_.text_tools().Format1Click();
  EXPECT_EQ(document().toPlainText(), "a b c");
  const QString backup = PathOf("bak.tmp");
  EXPECT_TRUE(QFile::exists(backup));
  EXPECT_TRUE(window_.text_tools().reformat_undo_available());

  // Undo restores the text from the backup, deletes the file and clears the reformat undo. A
  // second undo of the reformat is therefore no longer offered.
  ActionNamed(window_, "Undo1")->trigger();
  EXPECT_EQ(document().toPlainText(), "a   b\n c");
  EXPECT_FALSE(QFile::exists(backup));
  EXPECT_FALSE(window_.text_tools().reformat_undo_available());
}

TEST_F(ClipViewerTest, TypingAfterReformatLeavesTheUndoToTheEditor) {
  viewer().ShowClip(AddClip(kClipTypeText, "x  y"));
  window_.text_tools().Format1Click();
  viewer().EditView->moveCursor(QTextCursor::End);
  viewer().EditView->insertPlainText("z");
  // Typing after a reformat drops the reformat undo. Undo1Click then undoes only the typed "z"
  // through the editor's own history.
  EXPECT_FALSE(window_.text_tools().reformat_undo_available());
  window_.text_tools().Undo1Click();
  EXPECT_EQ(document().toPlainText(), "x y");
  // Showing a clip starts a fresh undo history.
  viewer().ShowClip(AddClip(kClipTypeText, "other"));
  viewer().mnuUndoClick();
  EXPECT_EQ(document().toPlainText(), "other");
}

TEST_F(ClipViewerTest, CaseChangesWorkOnTheSelectionOrTheWholeText) {
  viewer().ShowClip(AddClip(kClipTypeText, "HELLO wORLD"));
  // With no selection, mixed case applies to the whole text and capitalises the first letter of
  // each word.
  ActionNamed(window_, "MixedCase1")->trigger();
  EXPECT_EQ(document().toPlainText(), "Hello World");

  // Characters 6 to 11 are "World". Toggling their case gives "wORLD" and keeps them selected.
  Select(6, 11);
  ActionNamed(window_, "ToggleCase2")->trigger();
  EXPECT_EQ(document().toPlainText(), "Hello wORLD");
  EXPECT_EQ(viewer().EditView->textCursor().selectedText(), "wORLD");

  ActionNamed(window_, "UpperCase1")->trigger();
  EXPECT_EQ(document().toPlainText(), "Hello WORLD");
  // Moving to the start clears the selection, so lower case applies to the whole text again.
  viewer().EditView->moveCursor(QTextCursor::Start);
  ActionNamed(window_, "LowerCase1")->trigger();
  EXPECT_EQ(document().toPlainText(), "hello world");
}

TEST_F(ClipViewerTest, FindSelectsTheNextMatchAndAtTheEndSaysSoAndGoesToTheTop) {
  viewer().ShowClip(AddClip(kClipTypeText, "one two one two"));
  viewer().EditView->moveCursor(QTextCursor::End);
  // A search that fails reports the end of the document and moves the cursor back to position 0.
  EXPECT_FALSE(window_.text_tools().FindNext("three", {}));
  EXPECT_EQ(messages_, QStringList({"End of document reached."}));
  EXPECT_EQ(viewer().EditView->textCursor().position(), 0);

  EXPECT_TRUE(window_.text_tools().FindNext("two", {}));
  // From position 0, the next "two" starts at 4 and the one after it at 12.
  EXPECT_EQ(viewer().EditView->textCursor().selectionStart(), 4);
  EXPECT_TRUE(window_.text_tools().FindNext("two", {}));
  EXPECT_EQ(viewer().EditView->textCursor().selectionStart(), 12);
  // A case-sensitive search finds no "TWO" and adds a second end-of-document message.
  EXPECT_FALSE(window_.text_tools().FindNext("TWO", QTextDocument::FindCaseSensitively));
  EXPECT_EQ(messages_.size(), 2);
}

TEST_F(ClipViewerTest, ReplaceAllRunsUntilTheEndOfTheDocument) {
  viewer().ShowClip(AddClip(kClipTypeText, "cat, cat and a catalog"));
  // Whole-word matching replaces the two separate "cat" words and leaves "catalog" alone; reaching
  // the end produces one message.
  window_.text_tools().ReplaceAll("cat", "dog", QTextDocument::FindWholeWords);
  EXPECT_EQ(document().toPlainText(), "dog, dog and a catalog");
  EXPECT_EQ(messages_, QStringList({"End of document reached."}));
  // Replacing with a text that holds the search text still ends.
  viewer().EditView->moveCursor(QTextCursor::Start);
  // Each search goes on after the inserted "dogdog", so matches the replacement itself creates are
  // not replaced again, and the loop ends.
  window_.text_tools().ReplaceAll("dog", "dogdog", {});
  EXPECT_EQ(document().toPlainText(), "dogdog, dogdog and a catalog");
}

TEST_F(ClipViewerTest, ReplaceDialogStartsWithTheSelectedText) {
  viewer().ShowClip(AddClip(kClipTypeText, "alpha beta"));
  // Characters 6 to 10 are "beta", which the replace dialog should take as its search text.
  Select(6, 10);
  ActionNamed(window_, "mnuReplace")->trigger();
  EXPECT_EQ(window_.text_tools().ReplaceDialog1->FindText(), "beta");
  EXPECT_TRUE(window_.text_tools().ReplaceDialog1->isVisible());
  // Closing the dialog keeps it from staying open into later tests.
  window_.text_tools().ReplaceDialog1->close();
}

TEST(ScaleImageToViewTest, ShrinksByWholePercentsAndCentres) {
  // 2000 by 1000 is shrunk to 25 %, which is 500 by 250. 26 % would make it 520 wide, more than
  // the 510-wide view.
  EXPECT_EQ(ScaleImageToView({2000, 1000}, {510, 300}), QRect(2, 22, 500, 250));
  // A picture that fits keeps its size and is centred.
  EXPECT_EQ(ScaleImageToView({100, 50}, {510, 300}), QRect(202, 122, 100, 50));
  // The first percentage that fits, not the exact ratio.
  EXPECT_EQ(ScaleImageToView({1000, 1000}, {310, 210}), QRect(52, 2, 200, 200));
  // A view smaller than the margins stops at 1 %.
  EXPECT_EQ(ScaleImageToView({300, 300}, {5, 5}).size(), QSize(3, 3));
}

TEST_F(ClipViewerTest, ScaleModeShowsThePictureWholeInTheView) {
  // Image scale setting "1" is read as scale-to-fit once the settings are loaded.
  store().SetSetting("ImageScale", "1");
  window_.LoadSettings();
  ImageScrollView& view = *viewer().ImageView;
  ASSERT_EQ(view.mode(), ImageScaleMode::ScaleToFit);
  view.setParent(nullptr);  // sized by the test, not by the window's layout
  const int frame = view.frameWidth();
  // Adding the frame on each side makes the viewport exactly 510 by 300, so the geometry matches
  // ScaleImageToView's first case.
  view.resize(510 + 2 * frame, 300 + 2 * frame);
  view.show();
  view.SetPicture(QImage(2000, 1000, QImage::Format_RGB32));
  EXPECT_EQ(view.viewport()->size(), QSize(510, 300));
  EXPECT_EQ(view.ImageViewer->geometry(), QRect(2, 22, 500, 250));

  view.SetMode(ImageScaleMode::Stretch);
  // Stretch fills the viewport exactly, and actual size keeps the picture's own 2000 by 1000.
  EXPECT_EQ(view.ImageViewer->geometry(), QRect(0, 0, 510, 300));
  view.SetMode(ImageScaleMode::ActualSize);
  EXPECT_EQ(view.ImageViewer->geometry(), QRect(0, 0, 2000, 1000));
  // The view is put back under the window's page so that it is destroyed with the window again.
  view.setParent(window_.tc1->widget(0));
}

TEST_F(ClipViewerTest, SpellCheckFindsTheMisspeltWordAndChangesIt) {
  viewer().ShowClip(AddClip(kClipTypeText, "This sentense has one mistake."));
  ASSERT_NE(window_.spelling().spell_checker(), nullptr);
  QStringList seen;
  // The callback stands in for the spell dialog. It sees the misspelt word selected in the editor,
  // changes it to a suggestion and finds no further word.
  window_.spelling().set_spell_dialog([&](SpellCheckSession& session) {
    seen << session.word();
    EXPECT_TRUE(session.Suggestions().contains("sentence"));
    EXPECT_EQ(viewer().EditView->textCursor().selectedText(), "sentense");
    session.Change("sentence");
    EXPECT_FALSE(session.Next());
  });
  ActionNamed(window_, "SpellcheckClip1")->trigger();
  EXPECT_EQ(seen, QStringList({"sentense"}));
  EXPECT_EQ(document().toPlainText(), "This sentence has one mistake.");

  // Nothing left to find: the check says it is done at once.
  window_.spelling().tbSpellClick();
  EXPECT_EQ(messages_.last(), "The spelling check is complete.");
  EXPECT_EQ(seen.size(), 1);
}

TEST_F(ClipViewerTest, SpellCheckIgnoresAndAddsWords) {
  viewer().ShowClip(AddClip(kClipTypeText, "zorbl qwxy zorbl qwxy"));
  // A session run directly on the editor and the shared checker, without the dialog.
  SpellCheckSession session(*viewer().EditView, *window_.spelling().spell_checker());
  ASSERT_TRUE(session.Next());
  EXPECT_EQ(session.word(), "zorbl");
  // Ignore all skips the second "zorbl". Adding "qwxy" writes it to personal.dic and skips its
  // second use too, so nothing is left.
  session.IgnoreAll();
  ASSERT_TRUE(session.Next());
  EXPECT_EQ(session.word(), "qwxy");
  session.Add();
  EXPECT_FALSE(session.Next());
  EXPECT_TRUE(ReadFile(PathOf("personal.dic")).contains("qwxy"));
}

// The words the user added, edited in the spelling options: a word taken out
// is misspelt again at once, also for live spelling, and a dictionary word
// that had been added stays correct.
TEST_F(ClipViewerTest, SpellingOptionsEditTheUsersOwnWords) {
  // The word list is written before the checker is asked, and the ASSERT confirms that the checker
  // accepts its words.
  WriteFile(PathOf("personal.dic"), "zorbl\nhouse\n");
  ClipSpelling& spelling = window_.spelling();
  ASSERT_NE(spelling.spell_checker(), nullptr);
  ASSERT_TRUE(spelling.spell_checker()->IsCorrect("zorbl"));
  QStringList shown;
  spelling.set_word_list_dialog([&](QWidget*, const QStringList& words) {
    shown = words;
    return std::optional<QStringList>(QStringList{"qwxy"});
  });
  store().SetSetting("livespelling", "1");
  window_.LoadSettings();
  viewer().ShowClip(AddClip(kClipTypeText, "zorbl house qwxy"));
  // Live spelling runs after the clip is shown, so the test waits for the underline to settle on
  // the one word not in the list.
  EXPECT_TRUE(QTest::qWaitFor([&] { return SpellUnderlined() == QStringList({"qwxy"}); }, 10000));

  spelling.SpellingOptions(&window_);
  EXPECT_EQ(shown, QStringList({"zorbl", "house"}));
  EXPECT_EQ(ReadFile(PathOf("personal.dic")), "qwxy\n");
  EXPECT_TRUE(QTest::qWaitFor([&] { return SpellUnderlined() == QStringList({"zorbl"}); }, 10000))
      << SpellUnderlined().join(", ").toStdString();
  SpellChecker* checker = spelling.spell_checker();
  EXPECT_FALSE(checker->IsCorrect("zorbl"));
  EXPECT_TRUE(checker->IsCorrect("house"));
  EXPECT_TRUE(checker->IsCorrect("qwxy"));

  // Cancel changes nothing.
  spelling.set_word_list_dialog([](QWidget*, const QStringList&) { return std::nullopt; });
  spelling.SpellingOptions(&window_);
  EXPECT_EQ(ReadFile(PathOf("personal.dic")), "qwxy\n");
  // When the dialog is cancelled, the word file stays as it was and the checker object is not
  // replaced.
  EXPECT_EQ(spelling.spell_checker(), checker);
}

TEST_F(ClipViewerTest, SpellingOptionsThatCannotBeStoredSayWhyAndChangeNothing) {
  // A folder takes the word list's name: nothing, root included, replaces it.
  ASSERT_TRUE(QDir().mkpath(PathOf("personal.dic")));
  SpellChecker* checker = window_.spelling().spell_checker();
  ASSERT_NE(checker, nullptr);
  window_.spelling().set_word_list_dialog([](QWidget*, const QStringList&) {
    return std::optional<QStringList>(QStringList{"zorbl"});
  });
  window_.spelling().SpellingOptions(&window_);
  ASSERT_FALSE(messages_.isEmpty());
  EXPECT_TRUE(messages_.last().startsWith("Cannot write the word list "))
      << messages_.last().toStdString();
  // After the failure the old checker stays in place, and the word offered in the dialog is still
  // marked as misspelt.
  EXPECT_EQ(window_.spelling().spell_checker(), checker);
  EXPECT_FALSE(checker->IsCorrect("zorbl"));
}

TEST_F(ClipViewerTest, TheProgramsOwnNameIsNoSpellingMistake) {
  SpellChecker* checker = window_.spelling().spell_checker();
  ASSERT_NE(checker, nullptr);
  // The program's name is accepted in its possessive and all-capitals forms, while a misspelling
  // of it is not. An ordinary word still checks as correct.
  for (const char* word : {"Scrapwell", "Scrapwell's", "SCRAPWELL"}) {
    EXPECT_TRUE(checker->IsCorrect(word)) << word;
  }
  EXPECT_FALSE(checker->IsCorrect("Scrapwel"));
  EXPECT_TRUE(checker->IsCorrect("clipboard"));
}

TEST_F(ClipViewerTest, LiveSpellingUnderlinesMisspeltWordsWhenSwitchedOn) {
  store().SetSetting("livespelling", "1");
  window_.LoadSettings();
  // The dictionary opens beside the start, not in its way.
  EXPECT_TRUE(window_.spelling().dictionary_loading());
  viewer().ShowClip(AddClip(kClipTypeText, "good wrnog words"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return SpellUnderlined() == QStringList({"wrnog"}); }, 10000))
      << SpellUnderlined().join(", ").toStdString();
  // The underline is not part of the clip.
  EXPECT_FALSE(WriteRtf(document()).contains("\\ul"));

  store().SetSetting("livespelling", "0");
  window_.LoadSettings();
  viewer().ShowClip(AddClip(kClipTypeText, "more wrnog words"));
  QApplication::processEvents();
  // With live spelling off, a newly shown clip gets no underlines even after pending events have
  // run.
  EXPECT_TRUE(SpellUnderlined().isEmpty());
}

TEST_F(ClipViewerTest, LiveSpellingOfALargeClipUnderlinesOnlyTheParagraphsOnScreen) {
  store().SetSetting("livespelling", "1");
  window_.LoadSettings();
  window_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  QString text;
  // 60,000 lines, each with the same misspelt word, so underlining every paragraph would be easy
  // to spot.
  for (int line = 0; line < 60000; ++line) text += QString("line %1 has a wrnog word\n").arg(line);
  EditCache cache;
  cache.SetFormattedText(text, "Arial", 10, Qt::black);
  viewer().ShowClip(AddClip(kClipTypeText, cache.StreamOut()));
  viewer().ShowWholeClip();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer().shown_in_part(); }, 60000));
  int underlined = 0;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        underlined = 0;
        // Counts the blocks that have any layout overlay ranges, meaning the paragraphs that live
        // spelling has marked.
        for (QTextBlock block = document().begin(); block.isValid(); block = block.next()) {
          if (block.layout() && !block.layout()->formats().isEmpty()) ++underlined;
        }
        return underlined > 0;
      },
      10000));
  // A screenful, not the 60,000 lines below it.
  EXPECT_GT(underlined, 0);
  EXPECT_LT(underlined, 1000);
}

TEST_F(ClipViewerTest, WordWrapIsStoredAndApplied) {
  QAction* wrap = ActionNamed(window_, "mnuWordWrap");
  // With no stored setting, word wrap starts on.
  ASSERT_TRUE(wrap->isChecked());  // no setting: wrap
  wrap->trigger();
  // Turning wrap off stores "0", sets no wrapping and always shows the horizontal scroll bar.
  // Turning it on stores "1", wraps at the widget's width and hides the scroll bar.
  EXPECT_EQ(store().GetSetting("WordWrap"), "0");
  EXPECT_EQ(viewer().EditView->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(viewer().EditView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  wrap->trigger();
  EXPECT_EQ(store().GetSetting("WordWrap"), "1");
  EXPECT_EQ(viewer().EditView->lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_EQ(viewer().EditView->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(ClipViewerTest, FullPaneViewHidesTheTreeAndTheListAndGivesTheirSizesBack) {
  window_.resize(800, 600);
  window_.show();
  QApplication::processEvents();
  // The sizes are set after the window is shown, so the splitters have laid out and the values can
  // be compared after full pane view is left.
  window_.Splitter1->setSizes({150, 650});
  window_.HSplit->setSizes({200, 350});
  ActionNamed(window_, "FullPaneView1")->trigger();
  EXPECT_TRUE(window_.state().full_pane_view);
  EXPECT_TRUE(ActionNamed(window_, "FullPaneView1")->isChecked());
  EXPECT_FALSE(window_.etCategories->isVisible());
  EXPECT_FALSE(window_.lstDetails->isVisible());
  // The editing bar's full-view button leaves full pane view and gives back the first sizes set on
  // the two splitters.
  viewer().EditBar->FullViewButton->trigger();
  EXPECT_FALSE(window_.state().full_pane_view);
  EXPECT_TRUE(window_.etCategories->isVisible());
  EXPECT_EQ(window_.Splitter1->sizes().value(0), 150);
  EXPECT_EQ(window_.HSplit->sizes().value(0), 200);
}

TEST_F(ClipViewerTest, EditingToolbarFollowsTheSelectionAndFormatsIt) {
  viewer().ShowClip(AddClip(kClipTypeText, "plain words"));
  EditToolBar& bar = *viewer().EditBar;
  // Copy is only enabled while text is selected.
  EXPECT_FALSE(bar.CopyButton->isEnabled());
  Select(0, 5);
  EXPECT_TRUE(bar.CopyButton->isEnabled());
  EXPECT_FALSE(bar.BoldButton->isChecked());
  // Bold is applied to "plain", characters 0 to 5, and read back from the first fragment's weight.
  bar.BoldButton->trigger();
  EXPECT_EQ(document().firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
  Select(7, 8);
  // The bold button follows the selection. It is unchecked inside "words", which was never made
  // bold, and checked inside "plain".
  EXPECT_FALSE(bar.BoldButton->isChecked());
  Select(1, 2);
  EXPECT_TRUE(bar.BoldButton->isChecked());
  bar.CentreAlign->trigger();
  EXPECT_TRUE(document().firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
  bar.BulletsButton->trigger();
  EXPECT_NE(document().firstBlock().textList(), nullptr);
  // Bullets are a toggle: the first press puts the paragraph in a list and the second takes it
  // out.
  bar.BulletsButton->trigger();
  EXPECT_EQ(document().firstBlock().textList(), nullptr);
}

TEST_F(ClipViewerTest, AFontSizeIsAppliedWhenTypedInFull) {
  viewer().ShowClip(AddClip(kClipTypeText, "plain words"));
  EditToolBar& bar = *viewer().EditBar;
  Select(0, 5);
  const auto size_of_selection = [this] {
    return viewer().EditView->textCursor().charFormat().fontPointSize();
  };
  const double before = size_of_selection();
  bar.FontSize->selectAll();
  QTest::keyClick(bar.FontSize, Qt::Key_1);
  // A lone "1" is not yet applied as a size, so the selection keeps its size until Return.
  EXPECT_EQ(size_of_selection(), before);
  QTest::keyClick(bar.FontSize, Qt::Key_4);
  QTest::keyClick(bar.FontSize, Qt::Key_Return);
  EXPECT_EQ(size_of_selection(), 14);
  // Changing the size leaves the text itself as it was.
  EXPECT_EQ(document().toPlainText(), "plain words");
}

TEST_F(ClipViewerTest, ALinkInTheEditorShowsTheHandAndOpensOnClick) {
  QStringList opened;
  // Opened addresses are collected instead of being passed to the system.
  viewer().set_link_opener([&](const QString& address) { opened << address; });
  window_.resize(800, 600);
  window_.show();
  viewer().ShowClip(AddClip(kClipTypeText, "go to http://example.org/page now"));
  QApplication::processEvents();
  ClipEditor& editor = *viewer().EditView;
  QTextCursor at(&document());
  // Position 12 falls inside the address, and the point 2 pixels right of the cursor's centre lies
  // over that text.
  at.setPosition(12);  // inside the address
  const QPoint over_link = editor.cursorRect(at).center() + QPoint(2, 0);
  // The mouse move is fed to the editor's handler directly. The handler records the link under the
  // mouse and shows the hand cursor.
  editor.EditViewMouseMove(over_link);
  EXPECT_EQ(editor.link_under_mouse(), "http://example.org/page");
  EXPECT_EQ(editor.viewport()->cursor().shape(), Qt::PointingHandCursor);
  QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, over_link);
  EXPECT_EQ(opened, QStringList({"http://example.org/page"}));

  // Position 1 is inside the leading "go", which is no link, so the link is cleared and the text
  // cursor returns.
  at.setPosition(1);
  editor.EditViewMouseMove(editor.cursorRect(at).center() + QPoint(2, 0));
  EXPECT_TRUE(editor.link_under_mouse().isEmpty());
  EXPECT_EQ(editor.viewport()->cursor().shape(), Qt::IBeamCursor);
}

}  // namespace
}  // namespace scrapwell
