// The clip commands through the window's actions: new manual entry, Save
// As, Copy and Cut, and merging. Rich text files are read back by unrtf, a
// reader that is not ours; pictures by Qt's image readers.
#include "mainwindow/commands/clip_entry_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTabWidget>
#include <QTextDocument>
#include <optional>

#include "clip_list_fixture.h"
#include "clip_payloads.h"
#include "clips/clip_merge.h"
#include "mainwindow/commands/paste_commands.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "picture/image_cache.h"
#include "picture/metafile.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_hotkey_service.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_window_system.h"
#include "richtext/edit_cache.h"
#include "richtext/text_payload.h"
#include "store/error_guard.h"

namespace scrapwell {
namespace {

// A text payload as the capture stores it: RTF in one font.
QByteArray RichPayload(const QString& text) {
  EditCache cache;
  cache.SetFormattedText(text, "Arial", 10, Qt::black);
  return cache.StreamOut();
}

// The plain text of a stored text payload, as the text buffer reads it.
QString PlainTextOf(const QByteArray& payload) {
  EditCache cache;
  cache.Load(payload);
  return cache.PlainText();
}

// The text of an RTF file as unrtf reads it (through its HTML output, which
// keeps every character; its text output turns non-ASCII ones into '?').
QString RtfFileText(const QString& path) {
  QProcess unrtf;
  unrtf.start("unrtf", {"--html", path});
  // A ten-second wait; a failed start, a timeout or a nonzero exit each count as one test failure,
  // and the empty result also makes the caller's comparison fail.
  if (!unrtf.waitForFinished(10000) || unrtf.exitCode() != 0) {
    ADD_FAILURE() << "unrtf failed or is missing (scripts/install-deps.sh)";
    return {};
  }
  QTextDocument html;
  // QTextDocument parses unrtf's HTML so tags and entities become plain characters; trimmed then
  // drops the surrounding line breaks, which is why the merge tests expect no leading CRLF here.
  html.setHtml(QString::fromUtf8(unrtf.readAllStandardOutput()));
  return html.toPlainText().trimmed();
}

// Of six clips, the two pictures (the bitmap and the space-padded metafile type) are skipped, and
// each of the four texts adds CRLF and then its text, so B's two lines and the file list come out
// split by CRLF.
TEST(ClipMergeTest, EachTextFollowsALineBreakOfItsOwnAndPicturesAreLeftOut) {
  // A raw text payload made of a little-endian byte order mark and five UTF-16 units (10 bytes, no
  // terminator), which the merge decodes to the same characters as the rich payloads.
  const QByteArray utf16 =
      QByteArray("\xff\xfe", 2) + QByteArray(reinterpret_cast<const char*>(u"C \u00e9t\u00e9"), 10);
  const std::vector<ClipToMerge> clips = {
      {"Text", RichPayload("A")},
      {"Bitmap", BitmapPayload(2, 2)},
      {"RTF", RichPayload("B1\nB2")},
      {" Metafile ", Fixture("picture/drawing.emf")},
      {"Drop Files", EncodeTextPayload("/tmp/x\r\n/tmp/y")},
      {"Text", utf16},
  };
  EXPECT_EQ(MergeClipTexts(clips),
            QString("\r\nA\r\nB1\r\nB2\r\n/tmp/x\r\n/tmp/y\r\nC \u00e9t\u00e9"));
  // Pictures alone give an empty string, not a lone line break, but one text with an empty payload
  // still contributes its CRLF.
  EXPECT_EQ(MergeClipTexts({{"Bitmap", BitmapPayload(2, 2)}}), QString());
  EXPECT_EQ(MergeClipTexts({{"Text", QByteArray()}}), QString("\r\n"));
  // Characters, not UTF-16 units.
  EXPECT_EQ(CharacterCount(QString("\r\na\U0001F600")), 4);
}

// A started window on a fresh store with a fake desktop to paste into; the
// input box, the save dialog and the error box answer the test.
class ClipEntryCommandsTest : public ClipListTest {
 protected:
  // Every dialog is answered by the test before the paste commands start. Errors are collected,
  // the save picker records its caption and filters and returns chosen_ (empty means Cancel), and
  // the input box records its three arguments and returns answer_ (nullopt means Cancel).
  void SetUp() override {
    ClipListTest::SetUp();
    SetErrorReporter([this](const QString& message) { errors_.append(message); });
    window_.set_save_file_picker([this](const QString& caption, const QStringList& filters) {
      ++picks_;
      caption_ = caption;
      filters_ = filters;
      return chosen_;
    });
    window_.set_input_box(
        [this](const QString& caption, const QString& prompt, const QString& initial) {
          asked_ = QStringList{caption, prompt, initial};
          return answer_;
        });
    window_.paste_commands().Start(&platform_);
  }
  void TearDown() override {
    // The hotkeys go before the fake service they were registered with.
    window_.paste_commands().Stop();
    // The reporter captures this fixture, so it is cleared before the fixture goes away.
    SetErrorReporter(nullptr);
    ClipListTest::TearDown();
  }

  // Unlike the fixture's AddClip, this stores the given payload and sets the size to its byte
  // count; the last one added is shown first in the list.
  qint64 AddClipWith(const QString& name, const QString& type, const QByteArray& payload) {
    ClipRecord record;
    record.category_id = work_id_;
    record.name = name;
    record.size = payload.size();
    record.date = "03/04/2011 15:04:05";
    record.window = "Editor";
    record.type = type;
    return InsertClip(store(), record, payload);
  }
  // Selects `row` alone and shows its clip, as a click does.
  void Click(int row) {
    list().SelectRow(row);
    list().lstDetailsClick();
  }
  void Trigger(const char* command) { ActionNamed(window_, command)->trigger(); }
  // Runs `command` with `name` in the test's folder chosen; the file's bytes.
  QByteArray SaveTo(const char* command, const QString& name) {
    // Setting chosen_ before triggering is what makes the save picker answer with this path in the
    // test's folder.
    chosen_ = PathOf(name);
    Trigger(command);
    return ReadFile(chosen_);
  }

  // Reads the stored columns straight from CLIPDATA instead of the list model, so the checks see
  // what was saved; an unknown id gives a default record, and the date is not read.
  ClipRecord Record(qint64 clip_id) {
    SqlQuery query = store().Query(
        "SELECT CatID, Name, Size, Window, Type FROM CLIPDATA WHERE ROWID=?;", {clip_id});
    ClipRecord record;
    if (!query.Next()) return record;
    record.category_id = query.Int64(0);
    record.name = query.Text(1);
    record.size = query.Int64(2);
    record.window = query.Text(3);
    record.type = query.Text(4);
    return record;
  }
  QString StoredText(qint64 clip_id) { return PlainTextOf(store().LoadClipPayload(clip_id)); }
  // The viewer's editor, whose cursor the Copy and Cut tests move directly.
  ClipEditor& editor() { return *window_.viewer().EditView; }

  FakeClipboard clipboard_;
  FakeKeyboard keyboard_;
  FakeWindowSystem windows_;
  FakeHotkeyService hotkeys_;
  // The fifth service is left null; every test here starts the paste commands without it.
  PastePlatform platform_{&hotkeys_, &keyboard_, &windows_, &clipboard_, nullptr};
  // nullopt answers the input box with Cancel.
  std::optional<QString> answer_;
  QStringList asked_;
  // An empty path answers the save picker with Cancel.
  QString chosen_;
  QString caption_;
  QStringList filters_;
  // Counts every time the picker is asked, so a test can show the dialog never opened.
  int picks_ = 0;
  QStringList errors_;
};

// The text a new entry is given; all of it is selected so that typing replaces it.
const QString kPlaceholder = "Edit this item. Press the Save button above to save it.";

TEST_F(ClipEntryCommandsTest, NewEntryIsStoredOnTopInTheDefaultFontAndSelectedForTyping) {
  // The existing clip shows that the new entry is inserted above it, at row 0.
  AddClipWith("older", "Text", RichPayload("older text"));
  list().FillClipList();
  window_.settings().DefFont = "Courier New";
  window_.settings().DefSize = 14;
  answer_ = "Shopping list";
  Trigger("tbNew");

  // The caption, the prompt and the default title, in the order SetUp records them.
  EXPECT_EQ(asked_, QStringList({"Scrapwell",
                                 "Please enter a title for your new entry :", "Scrapwell Note"}));
  ASSERT_EQ(model().rowCount(), 2);
  const qint64 id = model().ClipIdAt(0);
  const ClipRecord record = Record(id);
  EXPECT_EQ(record.name, "Shopping list");
  // The recorded size is 0 even though the payload holds the placeholder text.
  EXPECT_EQ(record.size, 0);
  EXPECT_EQ(record.type, "Text");
  EXPECT_EQ(record.window, "Scrapwell");
  EXPECT_EQ(record.category_id, work_id_);
  const QByteArray payload = store().LoadClipPayload(id);
  EXPECT_EQ(PlainTextOf(payload), kPlaceholder);
  EXPECT_TRUE(payload.contains("Courier New")) << payload.toStdString();
  EXPECT_TRUE(payload.contains("\\fs28")) << "14 points in half-points";
  // Shown on the "Clip" tab with all of it selected, so typing replaces it.
  EXPECT_EQ(window_.clip_list().SelectedClipId(), id);
  // Index 0 is the "Clip" tab; index 1 is the comments tab, as the Save As test shows.
  EXPECT_EQ(window_.tc1->currentIndex(), 0);
  EXPECT_EQ(editor().textCursor().selectedText(), kPlaceholder);
}

TEST_F(ClipEntryCommandsTest, NewEntryCancelledStoresNothing) {
  answer_ = std::nullopt;
  Trigger("mnuNew");
  // The box was still asked, with three recorded arguments, but Cancel stored no clip.
  EXPECT_EQ(asked_.size(), 3);
  EXPECT_EQ(ClipsIn(work_id_), 0);
  EXPECT_EQ(model().rowCount(), 0);
}

TEST_F(ClipEntryCommandsTest, NewEntryInAppendModeAddsToTheNewestClip) {
  const qint64 newest = AddClipWith("notes", "Text", RichPayload("first note"));
  list().FillClipList();
  // Append mode makes a new entry add the placeholder to the newest clip's text on a new line; the
  // title asked for is not used and the clip keeps its name.
  Trigger("mnuAppend");
  answer_ = "ignored title";
  Trigger("mnuNew");
  EXPECT_EQ(ClipsIn(work_id_), 1);
  EXPECT_EQ(model().rowCount(), 1);
  EXPECT_EQ(StoredText(newest), "first note\r\n" + kPlaceholder);
  EXPECT_EQ(Record(newest).name, "notes");
}

TEST_F(ClipEntryCommandsTest, MergeToClipTakesTheSelectedTextsInListOrderWithoutPictures) {
  // Newest first: the list shows A, the bitmap, B, C, D from the top.
  const qint64 d = AddClipWith("D", "Text", RichPayload("D not selected"));
  // A raw text payload rather than RTF, to show that plain and rich texts merge alike.
  const qint64 c = AddClipWith("C", "Text", EncodeTextPayload("Gr\u00fc\u00dfe"));
  const qint64 b = AddClipWith("B", "RTF", RichPayload("B1\nB2"));
  const qint64 picture = AddClipWith("picture", "Bitmap", BitmapPayload(4, 3));
  const qint64 a = AddClipWith("A", "Text", RichPayload("A"));
  list().FillClipList();
  ASSERT_EQ(model().clip_ids(), std::vector<qint64>({a, picture, b, c, d}));
  SelectRows({3, 1, 0, 2});  // selected from the bottom up: the list's order counts
  Trigger("popMergeToClip");

  // The selection becomes list order A, picture, B, C; the picture is dropped and D is not
  // selected, so three texts follow, each after a CRLF, with B split into two lines.
  const QString merged = "\r\nA\r\nB1\r\nB2\r\nGr\u00fc\u00dfe";
  ASSERT_EQ(model().rowCount(), 6);
  const qint64 id = model().ClipIdAt(0);
  const ClipRecord record = Record(id);
  EXPECT_EQ(record.name, "Merged Clip");
  // 18 here: 2+1+2+2+2+2+2+5 UTF-16 units, and since every character is in the BMP, units and
  // characters agree.
  EXPECT_EQ(record.size, merged.size());
  EXPECT_EQ(record.type, "Text");
  EXPECT_EQ(record.window, "Scrapwell");
  EXPECT_EQ(StoredText(id), merged);
  EXPECT_EQ(ClipsIn(work_id_), 6) << "the merged clips stay";
  EXPECT_EQ(window_.tc1->currentIndex(), 0);
  // The viewer shows the merged clip rather than any of its sources.
  EXPECT_EQ(window_.viewer().shown_clip_id(), id);
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ClipEntryCommandsTest, MergeOfPicturesOnlyIsAnEmptyClipOfSizeZero) {
  AddClipWith("picture", "Bitmap", BitmapPayload(4, 3));
  AddClipWith("drawing", "Metafile", Fixture("picture/drawing.emf"));
  list().FillClipList();
  SelectRows({0, 1});
  // Another of the merge actions; with no text to merge it still makes a clip, so the sources
  // remain and three rows result.
  Trigger("MergeToNewClip1");
  ASSERT_EQ(model().rowCount(), 3);
  const qint64 id = model().ClipIdAt(0);
  EXPECT_EQ(Record(id).name, "Merged Clip");
  EXPECT_EQ(Record(id).size, 0);
  EXPECT_EQ(StoredText(id), "");
}

TEST_F(ClipEntryCommandsTest, MergeToFileWritesTheTextOrRichTextByTheExtension) {
  // unrtf loses the letters that follow a \uN with a "?" fallback; the
  // Cyrillic letter ends its word here.
  AddClipWith("B", "Text", RichPayload("second \u0416 \u00e9t\u00e9"));
  AddClipWith("picture", "Bitmap", BitmapPayload(4, 3));
  AddClipWith("A", "Text", RichPayload("first"));
  list().FillClipList();
  // The list order is A ("first"), the picture, then B; the picture is left out of both files.
  SelectRows({0, 1, 2});

  // The .txt file holds the merged text as UTF-8, with a CRLF added after the last text.
  EXPECT_EQ(SaveTo("MergeToFile1", "merged.txt"),
            QString("\r\nfirst\r\nsecond \u0416 \u00e9t\u00e9\r\n").toUtf8());
  EXPECT_EQ(caption_, "Merge to File");
  EXPECT_EQ(filters_,
            QStringList({"Rich Text Files (*.rtf)", "Text Files (*.txt)", "All Files (*)"}));
  // The upper-case .RTF extension still selects rich text.
  const QByteArray rtf = SaveTo("popMergeToFile", "merged.RTF");
  ASSERT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.toStdString();
  // The merge's leading line break is gone because RtfFileText trims, and the line break between
  // texts reads back as LF.
  EXPECT_EQ(RtfFileText(chosen_), QString("first\nsecond \u0416 \u00e9t\u00e9"));
  EXPECT_EQ(model().rowCount(), 3) << "no clip is made";

  // Cancel writes nothing; without a selection the dialog does not open.
  chosen_.clear();
  Trigger("MergeToFile1");
  list().DeselectAllClips();
  // The count is taken after the cancelled run, so an unchanged count shows the run without a
  // selection opened no dialog.
  const int picks = picks_;
  Trigger("MergeToFile1");
  EXPECT_EQ(picks_, picks);
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ClipEntryCommandsTest, SaveAsOfTextWritesRichOrPlainTextByTheExtension) {
  AddClipWith("report", "Text", RichPayload("Quarterly \u00e9tude\nsecond line"));
  list().FillClipList();
  Click(0);
  const QString text = "Quarterly \u00e9tude\r\nsecond line";
  struct Case {
    const char* command;
    const char* name;
    bool rich;
  };
  // The extension decides the format: .RTF and .rtf give rich text, .txt gives plain text, and
  // report.Rtf.bak ends in .bak, so it is plain text despite the .Rtf in its name.
  for (const Case& c :
       {Case{"SaveAs1", "report.RTF", true}, Case{"tbSaveAs", "report.rtf", true},
        Case{"popSaveAs", "report.txt", false}, Case{"popViewerSaveAs", "report.Rtf.bak", false}}) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = SaveTo(c.command, c.name);
    EXPECT_EQ(filters_,
              QStringList({"Rich Text Files (*.rtf)", "Text Files (*.txt)", "All Files (*)"}));
    if (c.rich) {
      EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
      // unrtf reads the payload's CRLF back as LF, so the expected text is converted to match.
      EXPECT_EQ(RtfFileText(chosen_), QString(text).replace("\r\n", "\n"));
    } else {
      // Plain text is written as UTF-8 with a CRLF added after the text.
      EXPECT_EQ(bytes, (text + "\r\n").toUtf8());
    }
  }
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ClipEntryCommandsTest, SaveAsOfAClipShownInPartWritesAllOfIt) {
  QString text;
  // The loop stops once the text reaches kShownAtOnceBytes, so with "the end" added the clip is
  // longer than the viewer shows at once.
  for (int line = 0; text.size() < ClipViewer::kShownAtOnceBytes; ++line) {
    text += QString("line %1 of a long clip\r\n").arg(line);
  }
  text += "the end";
  AddClipWith("long", "Text", EncodeTextPayload(text));
  list().FillClipList();
  Click(0);
  ASSERT_TRUE(window_.viewer().shown_in_part());
  // The file holds every line and "the end", so the save is not limited to the shown part.
  EXPECT_EQ(SaveTo("SaveAs1", "long.txt"), (text + "\r\n").toUtf8());
}

TEST_F(ClipEntryCommandsTest, SaveAsOfAPictureWritesItsOwnFormatOrJpeg) {
  const QByteArray bitmap = BitmapPayload(7, 5);
  const QByteArray emf = Fixture("picture/drawing.emf");
  ASSERT_FALSE(emf.isEmpty());
  AddClipWith("drawing", "Metafile", emf);
  AddClipWith("picture", "Bitmap", bitmap);
  list().FillClipList();

  Click(0);
  // Saving a bitmap clip as .bmp writes the stored bytes unchanged.
  EXPECT_EQ(SaveTo("SaveAs1", "picture.bmp"), bitmap);
  EXPECT_EQ(filters_, QStringList({"Bitmap (*.bmp)", "JPEG (*.jpg)", "All Files (*)"}));
  // The upper-case .JPG converts the picture to JPEG, which Qt's reader confirms by format and by
  // the 7×5 size.
  SaveTo("SaveAs1", "picture.JPG");
  QImageReader jpeg(chosen_);
  EXPECT_EQ(jpeg.format(), "jpeg");
  EXPECT_EQ(jpeg.read().size(), QSize(7, 5));

  Click(1);
  EXPECT_EQ(SaveTo("SaveAs1", "drawing.emf"), emf) << "a metafile keeps its own bytes";
  SaveTo("SaveAs1", "drawing.jpg");
  QImageReader drawn(chosen_);
  EXPECT_EQ(drawn.format(), "jpeg");
  EXPECT_EQ(drawn.read().size(), RenderMetafile(emf).size()) << "drawn into a bitmap first";
  EXPECT_TRUE(errors_.isEmpty());
}

TEST_F(ClipEntryCommandsTest, SaveAsDoesNothingWithTheCommentsTabInFront) {
  AddClipWith("report", "Text", RichPayload("text"));
  list().FillClipList();
  Click(0);
  // This brings the comments tab (index 1) to the front; Save As then neither asks for a file nor
  // writes one.
  Trigger("ToggleClipComments1");
  ASSERT_EQ(window_.tc1->currentIndex(), 1);
  SaveTo("SaveAs1", "report.txt");
  EXPECT_EQ(picks_, 0);
  EXPECT_FALSE(QFile::exists(chosen_));
}

TEST_F(ClipEntryCommandsTest, AFileThatCannotBeWrittenIsReported) {
  AddClipWith("report", "Text", RichPayload("text"));
  list().FillClipList();
  Click(0);
  // A file where the folder should be: no one, root included, writes there.
  WriteFile(PathOf("not a folder"), "x");
  SaveTo("SaveAs1", "not a folder/report.txt");
  // The message names the full path that was chosen.
  EXPECT_EQ(errors_, QStringList({"Cannot create file " + chosen_}));
  // Merge to File fails the same way, and since errors_ accumulates, its message is at index 1.
  SelectRows({0});
  SaveTo("MergeToFile1", "not a folder/merged.rtf");
  EXPECT_EQ(errors_.size(), 2);
  EXPECT_EQ(errors_.value(1), "Cannot create file " + chosen_);
}

TEST_F(ClipEntryCommandsTest, CopyPutsTheSelectedClipOrTheEditorsSelectionOnTheClipboard) {
  AddClipWith("report", "Text", RichPayload("whole clip text"));
  list().FillClipList();
  Click(0);
  Trigger("mnuCopy");
  ASSERT_EQ(clipboard_.writes().size(), 1);
  // Without editor focus, the whole clip text goes to the fake clipboard in one write.
  EXPECT_EQ(clipboard_.writes().last().unicode_text, QString("whole clip text"));
  Trigger("tbCopy");
  EXPECT_EQ(clipboard_.writes().size(), 2);

  // With the focus in the editor, its selection is copied instead.
  window_.state().editor_has_focus = true;
  QTextCursor cursor = editor().textCursor();
  // Positions 6 to 10 of "whole clip text" select "clip".
  cursor.setPosition(6);
  cursor.setPosition(10, QTextCursor::KeepAnchor);
  editor().setTextCursor(cursor);
  Trigger("mnuCopy");
  // The editor's copy goes through Qt's own clipboard, so the fake records no third write.
  EXPECT_EQ(QApplication::clipboard()->text(), "clip");
  EXPECT_EQ(clipboard_.writes().size(), 2);
}

TEST_F(ClipEntryCommandsTest, CutKeepsTheClipWhenTheClipboardRefusesIt) {
  const qint64 id = AddClipWith("report", "Text", RichPayload("keep me"));
  list().FillClipList();
  Click(0);
  // While the fake refuses writes, Cut leaves the clip in Work and explains why in status panel 0.
  clipboard_.set_write_fails(true);
  Trigger("mnuCut");
  EXPECT_EQ(Record(id).category_id, work_id_);
  EXPECT_EQ(model().rowCount(), 1);
  EXPECT_EQ(window_.StatusPanelText(0),
            "The clip could not be put on the clipboard, so it was not cut.");

  clipboard_.set_write_fails(false);
  Trigger("mnuCut");
  ASSERT_EQ(clipboard_.writes().size(), 1);
  EXPECT_EQ(clipboard_.writes().last().unicode_text, QString("keep me"));
  EXPECT_EQ(Record(id).category_id, trash_id_) << "cut moves the clip to the Trash";
  EXPECT_EQ(model().rowCount(), 0);
}

TEST_F(ClipEntryCommandsTest, CutInTheEditorCutsItsSelectionOnly) {
  const qint64 id = AddClipWith("report", "Text", RichPayload("abc def"));
  list().FillClipList();
  Click(0);
  window_.state().editor_has_focus = true;
  QTextCursor cursor = editor().textCursor();
  // Positions 3 to 7 of "abc def" select " def", which leaves "abc".
  cursor.setPosition(3);
  cursor.setPosition(7, QTextCursor::KeepAnchor);
  editor().setTextCursor(cursor);
  Trigger("mnuCut");
  EXPECT_EQ(editor().toPlainText(), "abc");
  EXPECT_EQ(QApplication::clipboard()->text(), " def");
  // The clip stays in Work and the fake clipboard gets nothing, because only editor text was cut.
  EXPECT_EQ(Record(id).category_id, work_id_);
  EXPECT_TRUE(clipboard_.writes().isEmpty());
}

TEST_F(ClipEntryCommandsTest, CopyAndCutActOnTheClipAgainOnceTheEditorIsLeft) {
  AddClipWith("report", "Text", RichPayload("text"));
  list().FillClipList();
  Click(0);
  EXPECT_TRUE(Enabled("mnuCopy"));
  // In the editor with nothing selected there is nothing to copy...
  emit editor().FocusEntered();
  EXPECT_FALSE(Enabled("mnuCopy"));
  EXPECT_FALSE(Enabled("mnuCut"));
  // ...but once the focus goes back to the list, the selected clip is.
  emit editor().FocusLeft();
  EXPECT_TRUE(Enabled("mnuCopy"));
  EXPECT_TRUE(Enabled("mnuCut"));
  // With no clip selected, neither the clip commands nor Save As have anything to act on.
  list().DeselectAllClips();
  EXPECT_FALSE(Enabled("mnuCopy"));
  EXPECT_FALSE(Enabled("SaveAs1"));
}

}  // namespace
}  // namespace scrapwell
