/*
 * Tests the clip commands against a test store. AddClip stores a new clip or, in append mode, adds
 * the text to the newest text clip in the category. It takes comments from a prompt or from the
 * given text, and writes them together with the clip. EmptyTrash deletes trashed clips only after
 * a yes from its question callback. RewriteClipPayload stores an edit, may change the clip's type,
 * and keeps the old payload if the write fails. The fixture's CaptureText builds each text copy
 * the way a capture does, at one fixed moment.
 */
#include "clips/clip_commands.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QGuiApplication>
#include <QTextCursor>

#include "picture/image_cache.h"
#include "richtext/rtf_reader.h"
#include "store/clip_date_format.h"
#include "store/clip_test_store.h"

namespace scrapwell {
namespace {

class ClipCommandsTest : public ClipStoreTestBase {
 protected:
  // A text copy as the capture makes it: rich mode in the default font.
  AddedClip CaptureText(const QString& text, bool append, qint64 category = kInbox,
                        const CommentsPrompt& prompt = {}, bool ask = false,
                        const QString& comments = {}) {
    // The one EditCache is reused, so each call replaces its content before AddClip reads it.
    edit_cache_.SetFormattedText(text, "Arial", 10, Qt::black);
    // The size is the byte count of the streamed RTF and the name is the first 200 characters.
    // Type "Text" and window "Editor" are fixed.
    NewClip clip{
        text.left(200), edit_cache_.StreamOut().size(), ask, comments, category, "", "Text",
        "Editor"};
    return AddClip(store(), edit_cache_, image_cache_, clip, append, prompt, moment_);
  }
  EditCache edit_cache_;
  ImageCache image_cache_;
  // A fixed moment makes the Date column predictable: 4 March 2011 shows as "03/04/2011", month
  // first.
  const QDateTime moment_{QDate(2011, 3, 4), QTime(15, 4, 5)};
};

TEST_F(ClipCommandsTest, TextClipIsDatedAndItsPayloadIsRtfInTheDefaultFont) {
  const AddedClip added = CaptureText("hello\r\nworld", false);
  ASSERT_TRUE(added.inserted);
  const QString date = Column(added.clip_id, "Date");
  EXPECT_TRUE(date.startsWith("03/04/2011 ")) << date.toStdString();
  EXPECT_EQ(date, ClipDateText(moment_, UserLongTimeFormat()));
  EXPECT_EQ(Column(added.clip_id, "Type"), "Text");
  EXPECT_EQ(Column(added.clip_id, "Window"), "Editor");

  const QByteArray payload = store().LoadClipPayload(added.clip_id);
  EXPECT_TRUE(payload.startsWith("{\\rtf1"));
  EXPECT_EQ(Column(added.clip_id, "Size"), QString::number(payload.size()));
  EditCache reader;
  reader.Load(payload);
  EXPECT_EQ(reader.PlainText(), "hello\r\nworld");
  QTextCursor cursor(&reader.document());
  // Position 1 lies inside the first character, so its format is the one the text was stored with.
  cursor.setPosition(1);
  EXPECT_EQ(cursor.charFormat().fontFamilies().toStringList().value(0), "Arial");
  EXPECT_DOUBLE_EQ(cursor.charFormat().fontPointSize(), 10.0);
}

// Each append joins the new copy onto the first clip with CRLF. Name and date stay, Size follows
// the new payload, and only one payload row exists.
TEST_F(ClipCommandsTest, AppendModeAddsThreeCopiesToTheNewestTextClip) {
  const AddedClip first = CaptureText("old text", false);
  const QString old_date = Column(first.clip_id, "Date");
  for (const char* copy : {"one", "two", "three"}) {
    const AddedClip added = CaptureText(copy, true);
    EXPECT_FALSE(added.inserted);
    EXPECT_EQ(added.clip_id, first.clip_id);
  }
  EXPECT_EQ(ClipCount(), 1);
  const QByteArray payload = store().LoadClipPayload(first.clip_id);
  EXPECT_EQ(RtfPlainText(payload), "old text\r\none\r\ntwo\r\nthree");
  EXPECT_EQ(Column(first.clip_id, "Size"), QString::number(payload.size()));
  EXPECT_EQ(Column(first.clip_id, "Name"), "old text");
  EXPECT_EQ(Column(first.clip_id, "Date"), old_date);
  EXPECT_EQ(PayloadCount(), 1);
}

// With an empty category, or a picture as the newest clip, append mode inserts a new clip instead.
// The picture's bytes stay unchanged, leaving three clips.
TEST_F(ClipCommandsTest, AppendModeMakesANewClipWhereThereIsNoTextToAppendTo) {
  // An empty category: the copy must not be lost.
  const AddedClip into_empty = CaptureText("first ever", true);
  EXPECT_TRUE(into_empty.inserted);
  EXPECT_EQ(RtfPlainText(store().LoadClipPayload(into_empty.clip_id)), "first ever");

  // A picture on top is never garbled by text.
  image_cache_.SetBitmap(QImage(4, 4, QImage::Format_RGB32));
  const QByteArray bmp = image_cache_.SaveBitmap();
  const AddedClip picture = AddClip(
      store(), edit_cache_, image_cache_,
      {"Image 4 x 4", bmp.size(), false, "", kInbox, "", "Bitmap", "Paint"}, true, {}, moment_);
  EXPECT_TRUE(picture.inserted);
  EXPECT_EQ(store().LoadClipPayload(picture.clip_id), bmp);
  const AddedClip after_picture = CaptureText("after picture", true);
  EXPECT_TRUE(after_picture.inserted);
  EXPECT_EQ(store().LoadClipPayload(picture.clip_id), bmp);
  EXPECT_EQ(ClipCount(), 3);
}

// On OK, the dialog lines are joined with CRLF. On cancel, the given text is kept. When asking is
// off, the prompt is never called, and without given comments Notes stays NULL.
TEST_F(ClipCommandsTest, CommentsFromTheDialogOrElseTheGivenText) {
  const CommentsPrompt ok = [] { return std::optional<QStringList>({"line 1", "line 2"}); };
  const CommentsPrompt cancel = [] { return std::optional<QStringList>(); };
  EXPECT_EQ(Column(CaptureText("a", false, kInbox, ok, true, "<b>html</b>").clip_id, "Notes"),
            "line 1\r\nline 2");
  EXPECT_EQ(Column(CaptureText("b", false, kInbox, cancel, true, "<b>html</b>").clip_id, "Notes"),
            "<b>html</b>");
  bool asked = false;
  const CommentsPrompt spy = [&] {
    asked = true;
    return std::optional<QStringList>();
  };
  SqlQuery none = store().Query("SELECT Notes IS NULL FROM CLIPDATA WHERE ROWID=?",
                                {CaptureText("c", false, kInbox, spy, false).clip_id});
  ASSERT_TRUE(none.Next());
  EXPECT_EQ(none.Int64(0), 1);
  EXPECT_FALSE(asked);
}

// A capture's comments (the HTML of a browser copy) are part of the clip's one
// write: no later write can fail or be cut off and leave the clip without them.
TEST_F(ClipCommandsTest, GivenCommentsAreStoredWithTheClipItself) {
  // The trigger aborts any UPDATE of CLIPDATA, so Notes can only be filled by the insert that
  // creates the clip.
  store().ExecSQL(
      "CREATE TRIGGER refuse BEFORE UPDATE ON CLIPDATA "
      "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
  const AddedClip added = CaptureText("from a page", false, kInbox, {}, false, "<b>html</b>");
  EXPECT_EQ(Column(added.clip_id, "Notes"), "<b>html</b>");
}

TEST_F(ClipCommandsTest, EmptyTrashAsksAndDeletesOnlyOnYes) {
  CaptureText("kept", false, kInbox);
  CaptureText("trashed 1", false, kTrash);
  CaptureText("trashed 2", false, kTrash);
  QString asked;
  // A "no" returns false and deletes nothing. A "yes" removes only the two trashed clips and
  // leaves no override cursor behind.
  EXPECT_FALSE(EmptyTrash(store(), kTrash, [&](const QString& question) {
    asked = question;
    return false;
  }));
  EXPECT_EQ(asked, "Are you sure you want to permanently remove all items from the trash.");
  EXPECT_EQ(ClipCount(), 3);

  EXPECT_TRUE(EmptyTrash(store(), kTrash, [](const QString&) { return true; }));
  EXPECT_EQ(ClipCount(), 1);
  EXPECT_FALSE(TrashHasClips(store(), kTrash));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ClipCommandsTest, RewriteStoresTheEditAndTurnsBrokenFileListsIntoText) {
  WriteFile(PathOf("a.txt"), "a");
  // Plain mode stores the path list as given, as a file copy has it.
  edit_cache_.SetMode(EditCache::Mode::kPlain);
  edit_cache_.SetText(PathOf("a.txt") + "\r\n");
  const AddedClip files =
      AddClip(store(), edit_cache_, image_cache_,
              {"files", 0, false, "", kInbox, "", "Drop Files", "Files"}, false, {}, moment_);
  QTextDocument edited;
  edited.setPlainText(PathOf("a.txt") + "\n");
  // While the edit is still just the existing path, the clip stays "Drop Files". Once words are
  // added, it is stored as RTF and its type becomes "Text".
  EXPECT_EQ(
      RewriteClipPayload(store(), files.clip_id, edited, EditCache::Mode::kPlain, "Drop Files"),
      "Drop Files");
  edited.setPlainText(PathOf("a.txt") + "\nsome words");
  EXPECT_EQ(
      RewriteClipPayload(store(), files.clip_id, edited, EditCache::Mode::kRich, "Drop Files"),
      "Text");
  EXPECT_EQ(Column(files.clip_id, "Type"), "Text");
  const QByteArray payload = store().LoadClipPayload(files.clip_id);
  EXPECT_TRUE(payload.startsWith("{\\rtf1"));
  EXPECT_EQ(Column(files.clip_id, "Size"), QString::number(payload.size()));

  // A failure while writing keeps the content the clip had.
  sqlite3_exec(store().payload_handle(),
               "CREATE TEMP TRIGGER refuse BEFORE INSERT ON BLOBS "
               "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END;",
               nullptr, nullptr, nullptr);
  edited.setPlainText("lost edit");
  EXPECT_THROW(RewriteClipPayload(store(), files.clip_id, edited, EditCache::Mode::kRich, "Text"),
               StoreError);
  EXPECT_EQ(store().LoadClipPayload(files.clip_id), payload);
}

}  // namespace
}  // namespace scrapwell
