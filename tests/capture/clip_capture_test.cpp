#include "capture/clip_capture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTimer>
#include <thread>
#include <vector>

#include "capture/capture_fixture.h"
#include "capture/html_format.h"
#include "clips/pending_clips.h"
#include "richtext/text_payload.h"
#include "store/clip_date_format.h"

namespace scrapwell {
namespace {

constexpr char kRtf[] = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\f0\\b Bold\\b0  words\\par}";

// A CF_HTML block as a browser writes it, with the offsets right.
QByteArray HtmlBlock(const QByteArray& html, const QByteArray& source_url) {
  const QByteArray header_form =
      "Version:0.9\r\nStartHTML:%1\r\nEndHTML:%2\r\nStartFragment:%1\r\nEndFragment:%2\r\n" +
      (source_url.isEmpty() ? QByteArray() : "SourceURL:" + source_url + "\r\n");
  const qsizetype header_size =
      QString(header_form).arg(0, 10, 10, QChar('0')).arg(0, 10, 10, QChar('0')).size();
  const QByteArray header = QString(header_form)
                                .arg(header_size, 10, 10, QChar('0'))
                                .arg(header_size + html.size(), 10, 10, QChar('0'))
                                .toLatin1();
  return header + html;
}

class ClipCaptureTest : public CaptureFixture {
 protected:
  qint64 OnlyClip() {
    SqlQuery query = store().Query("SELECT ROWID FROM CLIPDATA WHERE CATID=?", {kInbox});
    return query.Next() ? query.Int64(0) : 0;
  }
  QString PayloadText(qint64 clip_id) { return PayloadPlainText(store().LoadClipPayload(clip_id)); }
};

TEST_F(ClipCaptureTest, RichTextWithPlainTextIsOneRtfClipNamedByItsText) {
  FakeClipboard::Copy copy;
  copy.content.rich_text = QByteArray(kRtf);
  copy.content.unicode_text = "Bold words";
  const CaptureOutcome outcome = CopyAndCapture(copy);
  ASSERT_TRUE(outcome.stored);
  const qint64 id = outcome.added.clip_id;
  EXPECT_EQ(ClipCount(), 1);
  EXPECT_EQ(Column(id, "Type"), "RTF");
  EXPECT_EQ(Column(id, "Name"), "Bold words");
  EXPECT_EQ(Column(id, "Window"), "notes.txt - Editor");
  EXPECT_EQ(Column(id, "Date"), ClipDateText(moment_, UserLongTimeFormat()));
  EXPECT_EQ(Column(id, "URL"), "");
  const QByteArray payload = store().LoadClipPayload(id);
  EXPECT_TRUE(payload.startsWith("{\\rtf1"));
  EXPECT_EQ(Column(id, "Size"), QString::number(payload.size()));
  EXPECT_EQ(PayloadText(id), "Bold words");
  EXPECT_EQ(state_.last_captured_text, "Bold words");
  EXPECT_EQ(passed_on_, 1);
  EXPECT_FALSE(clipboard_.is_open());
}

TEST_F(ClipCaptureTest, TextIsStoredAsRtfInTheDefaultFontAndNamedByItsFirst200Characters) {
  settings_.DefFont = "Courier New";
  const QString text = QString("x").repeated(300);
  const CaptureOutcome outcome = CopyText(text);
  ASSERT_TRUE(outcome.stored);
  const qint64 id = outcome.added.clip_id;
  EXPECT_EQ(Column(id, "Type"), "Text");
  EXPECT_EQ(Column(id, "Name"), text.left(200));
  const QByteArray payload = store().LoadClipPayload(id);
  EXPECT_TRUE(payload.contains("Courier New"));
  EXPECT_EQ(Column(id, "Size"), QString::number(payload.size()));
  EXPECT_EQ(PayloadText(id), text);
}

// The name is the row's caption: white space and line breaks around the copy
// are left out, and what is left is cut at 200 characters.
TEST_F(ClipCaptureTest, TheNameLeavesOutWhiteSpaceAndLineBreaksAroundTheCopy) {
  const QString long_words = QString("w").repeated(199) + " tail";
  const struct {
    QString text;
    QString name;
  } cases[] = {
      {"\nstarts on the second line", "starts on the second line"},
      {"\r\n\r\n  \tindented\r\n", "indented"},
      {"first line\nsecond line\n\n", "first line\r\nsecond line"},
      {"\n\n" + QString("z").repeated(250), QString("z").repeated(200)},
      // A cut that ends on a space leaves no trailing blank.
      {"\n" + long_words, QString("w").repeated(199)},
      {" \n\t ", ""},
  };
  for (const auto& c : cases) {
    const CaptureOutcome outcome = CopyText(c.text);
    ASSERT_TRUE(outcome.stored) << c.text.toStdString();
    EXPECT_EQ(Column(outcome.added.clip_id, "Name"), c.name) << c.text.toStdString();
  }

  // Rich text is named by its plain twin the same way.
  FakeClipboard::Copy copy;
  copy.content.rich_text = QByteArray(kRtf);
  copy.content.unicode_text = "\r\nBold words\r\n";
  const CaptureOutcome outcome = CopyAndCapture(copy);
  ASSERT_TRUE(outcome.stored);
  EXPECT_EQ(Column(outcome.added.clip_id, "Name"), "Bold words");
}

TEST_F(ClipCaptureTest, AnAddressAtTheStartOfATextBecomesTheUrl) {
  const struct {
    const char* text;
    const char* url;
  } cases[] = {
      {"http://example.com/page and more words", "http://example.com/page"},
      {"https://example.com/whole", "https://example.com/whole"},
      {"mailto:someone@example.com hello", "mailto:someone@example.com"},
      {"ftp://files.example.com/a b", "ftp://files.example.com/a"},
      {"HTTP://EXAMPLE.COM/page and more", ""},
      {"see http://example.com/page", ""},
      // The address must be the copy's first character, also now that the
      // name leaves the line break out.
      {"\nhttp://example.com/below", ""},
  };
  for (const auto& c : cases) {
    const CaptureOutcome outcome = CopyText(c.text);
    ASSERT_TRUE(outcome.stored) << c.text;
    EXPECT_EQ(Column(outcome.added.clip_id, "URL"), c.url) << c.text;
  }
}

TEST_F(ClipCaptureTest, HtmlFormatGivesTheSourceAddressAndTheFragmentAsComments) {
  const QByteArray html = "<html><body><b>Hi</b></body></html>";
  FakeClipboard::Copy copy;
  copy.html_format = HtmlBlock(html, "https://news.example.org/story?id=7");
  copy.content.unicode_text = "Hi";
  const CaptureOutcome outcome = CopyAndCapture(copy);
  ASSERT_TRUE(outcome.stored);
  EXPECT_EQ(Column(outcome.added.clip_id, "URL"), "https://news.example.org/story?id=7");
  EXPECT_EQ(Column(outcome.added.clip_id, "Notes"), QString(html));

  // Without SourceURL the fragment is still kept; the address of a text
  // starting with one is used instead.
  copy.html_format = HtmlBlock(html, "");
  copy.content.unicode_text = "http://typed.example.com rest";
  const CaptureOutcome second = CopyAndCapture(copy);
  ASSERT_TRUE(second.stored);
  EXPECT_EQ(Column(second.added.clip_id, "URL"), "http://typed.example.com");
  EXPECT_EQ(Column(second.added.clip_id, "Notes"), QString(html));
}

TEST_F(ClipCaptureTest, HtmlHeaderIsReadLooselyAsBrowsersWriteIt) {
  const struct {
    QByteArray block;
    const char* fragment;
    const char* url;
  } cases[] = {
      // No StartHTML: the digits of the first line (here 9) give the offset.
      {"Version:0.9\r\n<p>x</p>", "0.9\r\n<p>x</p>", ""},
      // No line feed after StartHTML: from the first character.
      {"StartHTML:5", "StartHTML:5", ""},
      // SourceURL without a carriage return after it: no address.
      {"StartHTML:33\nSourceURL:http://a\n<p>y</p>", "<p>y</p>", ""},
      // A zero byte ends the block.
      {QByteArray("StartHTML:34\r\nSourceURL:http://b\r\n<i>z</i>") + QByteArray(1, '\0') + "junk",
       "<i>z</i>", "http://b"},
      // An offset past the end: no fragment.
      {"StartHTML:999\r\nSourceURL:ftp://c\r\n", "", "ftp://c"},
  };
  for (const auto& c : cases) {
    const HtmlFormatInfo info = ParseHtmlFormat(c.block);
    EXPECT_EQ(info.fragment, c.fragment) << c.block.toStdString();
    EXPECT_EQ(info.source_url, c.url) << c.block.toStdString();
  }
}

TEST_F(ClipCaptureTest, TheHtmlKeptAsCommentsIsBoundedAtACharacterBoundary) {
  // Three bytes a character after the tag, so that a cut at the bound in
  // bytes would split one.
  const QByteArray html = QString("<p>x").append(QString(u'\u20AC').repeated(100000)).toUtf8();
  FakeClipboard::Copy copy;
  copy.html_format = HtmlBlock(html, "https://shop.example.com/");
  copy.content.unicode_text = "prices";
  const CaptureOutcome outcome = CopyAndCapture(copy);
  ASSERT_TRUE(outcome.stored);
  const QByteArray notes = Column(outcome.added.clip_id, "Notes").toUtf8();
  EXPECT_LE(notes.size(), kHtmlCommentsBytes);
  EXPECT_GE(notes.size(), kHtmlCommentsBytes - 3);
  EXPECT_TRUE(html.startsWith(notes));
  EXPECT_EQ(Column(outcome.added.clip_id, "URL"), "https://shop.example.com/");
}

TEST_F(ClipCaptureTest, TextAboveTheReadLimitIsStoredCutWithANoteAndTheNextCopyWhole) {
  settings_.ClipboardLimitMB = 1;
  clipboard_.SetReadLimit(settings_.ClipboardLimitBytes());
  // Two bytes a character, and the limit falls inside one.
  const QString text = "x" + QString(u'\u00E9').repeated(600 * 1024);
  FakeClipboard::Copy copy;
  copy.html_format = HtmlBlock("<p>page</p>", "");
  copy.content.unicode_text = text;
  const CaptureOutcome cut = CopyAndCapture(copy);
  ASSERT_TRUE(cut.stored);
  const QString kept = PayloadText(cut.added.clip_id);
  EXPECT_EQ(kept.toUtf8().size(), (1 << 20) - 1);
  EXPECT_TRUE(text.startsWith(kept));
  const QString notes = Column(cut.added.clip_id, "Notes");
  EXPECT_TRUE(notes.startsWith("Only the first 1 MiB of this copy were kept"))
      << notes.toStdString();
  EXPECT_TRUE(notes.endsWith("\r\n\r\n<p>page</p>")) << notes.toStdString();

  const CaptureOutcome next = CopyText("small");
  ASSERT_TRUE(next.stored);
  EXPECT_EQ(PayloadText(next.added.clip_id), "small");
  EXPECT_EQ(Column(next.added.clip_id, "Notes"), "");
}

// A copy of megabytes is read, made into a payload and written on another
// thread while the caller's events go on; a small one in one go.
TEST_F(ClipCaptureTest, ALargeCopyIsStoredWhileEventsGoOnAndASmallOneAtOnce) {
  // Which thread writes each payload row.
  std::vector<std::thread::id> writers;
  sqlite3_update_hook(
      store().payload_handle(),
      [](void* writers, int, const char*, const char* table, sqlite3_int64) {
        if (QByteArray(table).compare("BLOBS", Qt::CaseInsensitive) == 0)
          static_cast<std::vector<std::thread::id>*>(writers)->push_back(
              std::this_thread::get_id());
      },
      &writers);
  bool capturing = false;
  int ticks_while_capturing = 0;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, [&] { ticks_while_capturing += capturing ? 1 : 0; });
  tick.start();

  struct Case {
    QString text;
    bool answers_meanwhile;
  };
  const Case cases[] = {
      {"A copied line of ordinary text.\n" + QString("{braces} and \u00e9\n").repeated(200000),
       true},
      {"a small copy", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    writers.clear();
    ticks_while_capturing = 0;
    capturing = true;
    const CaptureOutcome outcome = CopyText(c.text);
    capturing = false;
    ASSERT_TRUE(outcome.stored);
    EXPECT_EQ(PayloadText(outcome.added.clip_id), WithCrLf(c.text));
    EXPECT_EQ(Column(outcome.added.clip_id, "Name"), WithCrLf(c.text).left(200).trimmed());
    ASSERT_EQ(writers.size(), 1u);
    EXPECT_EQ(writers[0] != std::this_thread::get_id(), c.answers_meanwhile);
    EXPECT_EQ(ticks_while_capturing > 0, c.answers_meanwhile);
    // The buffer holds the copy as a capture in one go leaves it.
    EditCache expected;
    expected.SetFormattedText(c.text, settings_.DefFont, settings_.DefSize, Qt::black);
    EXPECT_EQ(edit_cache_.StreamOut(), expected.StreamOut());
    EXPECT_EQ(edit_cache_.PlainText(), expected.PlainText());
  }
  sqlite3_update_hook(store().payload_handle(), nullptr, nullptr);
}

// A clip put back on the clipboard by the program is no copy, also when the
// flag that says so was used up by another change.
TEST_F(ClipCaptureTest, TheProgramsOwnWriteIsNeverCaptured) {
  ClipboardContent content;
  content.unicode_text = "put back by a hotkey";
  ASSERT_TRUE(clipboard_.Write(content));
  ASSERT_FALSE(state_.self_write);
  CaptureServices services = Services();
  EXPECT_FALSE(CaptureClip(services, {windows_.ForegroundWindow(), false, false}).stored);
  EXPECT_EQ(ClipCount(), 0);
  EXPECT_TRUE(CopyText("a copy of another program").stored);
}

TEST_F(ClipCaptureTest, BrowserWindowsTakeThePolledAddress) {
  poll_.set_polled_address("http://polled.example.com/");
  settings_.AltIE = "Legacy Browser";
  registry_.WriteString(RegistryRoot::LocalMachine,
                        "Software\\Microsoft\\Internet Explorer\\Main\\", "Window Title",
                        " Corporate Explorer ");
  const WindowId opera = windows_.Add({0, "Page", "", "/opt/opera/OPERA.EXE"});
  const struct {
    const char* title;
    WindowId window;
    QByteArray source_url;
    const char* url;
  } cases[] = {
      {"Start - Corporate Explorer", 0, "", "http://polled.example.com/"},
      // The system's browser keeps an address the copy names itself...
      {"Start - Corporate Explorer", 0, "http://own.example.com/", "http://own.example.com/"},
      // ...the older browsers' names always take the polled one.
      {"Page - Netscape", 0, "http://own.example.com/", "http://polled.example.com/"},
      {"", opera, "http://own.example.com/", "http://polled.example.com/"},
      {"Page - Legacy Browser", 0, "", "http://polled.example.com/"},
      {"Microsoft Internet Explorer", 0, "", ""},
  };
  for (const auto& c : cases) {
    WindowId window = c.window;
    if (window == 0) window = windows_.Add({0, c.title});
    windows_.set_foreground(window);
    FakeClipboard::Copy copy;
    copy.content.unicode_text = QString("text in ") + c.title + QString::number(window);
    if (!c.source_url.isEmpty()) copy.html_format = HtmlBlock("<p>t</p>", c.source_url);
    const CaptureOutcome outcome = CopyAndCapture(copy);
    ASSERT_TRUE(outcome.stored) << c.title;
    EXPECT_EQ(Column(outcome.added.clip_id, "URL"), c.url) << c.title;
  }
}

TEST_F(ClipCaptureTest, CopyFromTheOwnBrowserTabTakesItsPageAddress) {
  const WindowId main_window = windows_.Add({0, "Scrapwell", "", "", 0, true});
  windows_.set_foreground(main_window);
  clipboard_.Put({ClipboardContent{QString("page text")}});
  CaptureServices services = Services();
  services.embedded_browser_address = [] { return QString("http://shown.example.com/"); };
  const CaptureOutcome outcome = CaptureClip(services, {main_window, true, true});
  ASSERT_TRUE(outcome.stored);
  EXPECT_EQ(Column(outcome.added.clip_id, "URL"), "http://shown.example.com/");
}

TEST_F(ClipCaptureTest, TheSamePictureTwiceGivesTwoClips) {
  FakeClipboard::Copy copy;
  copy.content.bitmap = Bitmap(640, 480);
  for (int i = 0; i < 2; ++i) {
    const CaptureOutcome outcome = CopyAndCapture(copy);
    ASSERT_TRUE(outcome.stored);
    EXPECT_EQ(Column(outcome.added.clip_id, "Name"), "Image 640 x 480");
    EXPECT_EQ(Column(outcome.added.clip_id, "Type"), "Bitmap");
    const QByteArray payload = store().LoadClipPayload(outcome.added.clip_id);
    EXPECT_TRUE(payload.startsWith("BM"));
    EXPECT_EQ(Column(outcome.added.clip_id, "Size"), QString::number(payload.size()));
  }
  EXPECT_EQ(ClipCount(), 2);
  EXPECT_EQ(passed_on_, 2);
}

TEST_F(ClipCaptureTest, ImageSizeLimitAppliesOnlyWhenSwitchedOn) {
  FakeClipboard::Copy copy;
  copy.content.bitmap = Bitmap(100, 100);  // 40 KB as a bitmap file
  settings_.ImageSize = 1000;
  settings_.IgnoreImage = "1";
  EXPECT_FALSE(CopyAndCapture(copy).stored);
  settings_.IgnoreImage = "0";
  EXPECT_TRUE(CopyAndCapture(copy).stored);
}

TEST_F(ClipCaptureTest, TwoDroppedFilesAreOneClipOfTwoLines) {
  FakeClipboard::Copy copy;
  copy.content.file_drop_list = QStringList{"/home/u/a.txt", "/home/u/b c.txt"};
  const CaptureOutcome outcome = CopyAndCapture(copy);
  ASSERT_TRUE(outcome.stored);
  const qint64 id = outcome.added.clip_id;
  EXPECT_EQ(Column(id, "Type"), "Drop Files");
  EXPECT_EQ(Column(id, "Name"), "/home/u/a.txt  /home/u/b c.txt  ");
  EXPECT_EQ(PayloadText(id), "/home/u/a.txt\r\n/home/u/b c.txt\r\n");
  EXPECT_EQ(state_.last_captured_text, "/home/u/a.txt\r\n/home/u/b c.txt\r\n");

  settings_.IgnoreHDROPS = "1";
  copy.content.file_drop_list = QStringList{"/home/u/other.txt"};
  EXPECT_FALSE(CopyAndCapture(copy).stored);
  EXPECT_EQ(ClipCount(), 1);
}

// A file manager's copy: the file list with its plain-text form beside it.
TEST_F(ClipCaptureTest, AFileCopyThatAlsoOffersTextIsAFileList) {
  FakeClipboard::Copy copy;
  copy.content.file_drop_list = QStringList{"/home/u/a.txt", "/home/u/b.txt"};
  copy.content.unicode_text = "/home/u/a.txt\n/home/u/b.txt";
  const CaptureOutcome outcome = CopyAndCapture(copy);
  ASSERT_TRUE(outcome.stored);
  EXPECT_EQ(Column(outcome.added.clip_id, "Type"), "Drop Files");
  EXPECT_EQ(PayloadText(outcome.added.clip_id), "/home/u/a.txt\r\n/home/u/b.txt\r\n");

  // Ignored file lists are not stored as their text either.
  settings_.IgnoreHDROPS = "1";
  copy.content.file_drop_list = QStringList{"/home/u/c.txt"};
  copy.content.unicode_text = "/home/u/c.txt";
  EXPECT_FALSE(CopyAndCapture(copy).stored);
  EXPECT_EQ(ClipCount(), 1);
}

TEST_F(ClipCaptureTest, TextSizeLimitIsMeasuredOnTheRichTextStream) {
  // 100 characters, but their RTF stream is several hundred bytes.
  const QString text = QString("y").repeated(100);
  settings_.TextSize = 150;
  settings_.IgnoreText = "1";
  EXPECT_FALSE(CopyText(text).stored);
  settings_.IgnoreText = "";
  state_.last_captured_text.clear();
  EXPECT_TRUE(CopyText(text).stored);

  FakeClipboard::Copy rich;
  rich.content.rich_text = QByteArray(kRtf);
  rich.content.unicode_text = "Bold words";
  // 10 characters of text, an RTF stream far over 50 bytes.
  settings_.TextSize = 50;
  settings_.IgnoreText = "1";
  EXPECT_FALSE(CopyAndCapture(rich).stored);
  EXPECT_EQ(ClipCount(), 1);
}

TEST_F(ClipCaptureTest, ACopyEqualToTheLastCapturedTextIsStoredOnce) {
  EXPECT_TRUE(CopyText("same").stored);
  EXPECT_FALSE(CopyText("same").stored);
  // Rich text with the same plain text is a duplicate too.
  FakeClipboard::Copy rich;
  rich.content.rich_text = QByteArray("{\\rtf1 same}");
  rich.content.unicode_text = "same";
  EXPECT_FALSE(CopyAndCapture(rich).stored);
  EXPECT_EQ(ClipCount(), 1);
  // Deleting clips forgets the last text.
  state_.last_captured_text.clear();
  EXPECT_TRUE(CopyText("same").stored);
  EXPECT_EQ(ClipCount(), 2);
}

// Another program (a backup tool, a database browser) holds a lock on the
// store: the copies wait in memory, in order and dated when they were made,
// and are stored once the lock ends.
TEST_F(ClipCaptureTest, CopiesMadeWhileTheStoreIsLockedWaitAndAreStoredInOrderLater) {
  ClipStore other_program(store().file_path());
  other_program.ExecSQL("BEGIN EXCLUSIVE;");
  const CaptureOutcome first = CopyText("first while locked");
  const CaptureOutcome second = CopyText("second while locked");
  EXPECT_TRUE(first.queued);
  EXPECT_TRUE(second.queued);
  EXPECT_FALSE(first.stored);
  EXPECT_EQ(pending_.size(), 2);
  EXPECT_TRUE(pending_.WriteWaiting(store()).empty());  // still locked

  other_program.ExecSQL("COMMIT;");
  const std::vector<WrittenClip> written = pending_.WriteWaiting(store());
  ASSERT_EQ(written.size(), 2u);
  EXPECT_TRUE(pending_.empty());
  EXPECT_EQ(Column(written[0].clip_id, "Name"), "first while locked");
  EXPECT_EQ(Column(written[1].clip_id, "Name"), "second while locked");
  EXPECT_LT(written[0].clip_id, written[1].clip_id);
  EXPECT_EQ(Column(written[1].clip_id, "Date"), ClipDateText(moment_, UserLongTimeFormat()));
  EXPECT_EQ(PayloadText(written[1].clip_id), "second while locked");
  EXPECT_EQ(PayloadCount(), 2);
}

// The queue is bounded: past its limit a copy is refused, not held.
TEST(PendingClipsTest, RefusesCopiesPastItsLimit) {
  PendingClips pending;
  PendingClip big;
  big.payload = QByteArray(PendingClips::kMaxBytes / 2, 'x');
  EXPECT_TRUE(pending.Add(big));
  EXPECT_TRUE(pending.Add(big));
  big.payload = "one byte more";
  EXPECT_FALSE(pending.Add(big));
  EXPECT_EQ(pending.size(), 2);
  EXPECT_EQ(pending.refused(), 1);
}

TEST_F(ClipCaptureTest, AppendModeAddsTextsToTheNewestClip) {
  const CaptureOutcome first = CopyText("one");
  state_.append_mode = true;
  const CaptureOutcome second = CopyText("two");
  ASSERT_TRUE(second.stored);
  EXPECT_FALSE(second.added.inserted);
  EXPECT_EQ(second.added.clip_id, first.added.clip_id);
  EXPECT_EQ(ClipCount(), 1);
  EXPECT_EQ(PayloadText(first.added.clip_id), "one\r\ntwo");
}

TEST_F(ClipCaptureTest, NothingIsStoredFromASecretOrUnreadableClipboard) {
  FakeClipboard::Copy secret;
  secret.content.unicode_text = "hunter2";
  secret.secret = true;
  EXPECT_FALSE(CopyAndCapture(secret).stored);
  EXPECT_EQ(state_.last_captured_text, "");
  EXPECT_EQ(clipboard_.open_count(), 0);

  clipboard_.set_open_fails(true);
  EXPECT_FALSE(CopyText("unreadable").stored);
  EXPECT_EQ(ClipCount(), 0);
  // The hook passes the change on when the capture did not.
  EXPECT_EQ(passed_on_, 0);
}

TEST_F(ClipCaptureTest, RulesDecideCategoryIgnoreReplacementAndPasteWindow) {
  QList<RuleInput> seen;
  QStringList pasted;
  CaptureServices services = Services();
  services.paste_into_window = [&](const QString& title) { pasted.append(title); };
  services.rules = [&](const RuleInput& input) {
    seen.append(input);
    RuleVerdict verdict = DefaultCategoryVerdict(kTrash);
    verdict.ignore = input.content.contains("skip");
    verdict.paste_window = "Target";
    verdict.replace = [](const QString& text) { return QString(text).replace("cat", "dog"); };
    return verdict;
  };
  clipboard_.Put({ClipboardContent{QString("a cat here")}});
  const CaptureOutcome outcome = CaptureClip(services, {editor_, false, false});
  ASSERT_TRUE(outcome.stored);
  EXPECT_EQ(Column(outcome.added.clip_id, "CatID"), QString::number(kTrash));
  EXPECT_EQ(Column(outcome.added.clip_id, "Name"), "a dog here");
  EXPECT_EQ(PayloadText(outcome.added.clip_id), "a dog here");
  ASSERT_EQ(seen.size(), 1);
  EXPECT_EQ(seen[0].type_code, kCaptureText);
  EXPECT_EQ(seen[0].window, "notes.txt - Editor");

  clipboard_.Put({ClipboardContent{QString("skip me")}});
  EXPECT_FALSE(CaptureClip(services, {editor_, false, false}).stored);
  EXPECT_EQ(ClipCount(), 1);
  EXPECT_EQ(pasted, QStringList({"Target", "Target"}));
}

TEST_F(ClipCaptureTest, TheCaptureSoundPlaysAfterEachStoredClipWhenSwitchedOn) {
  settings_.WavFile = "/sounds/click.wav";
  CopyText("quiet");
  settings_.PlayWav = "1";
  CopyText("loud");
  CopyText("loud");  // a duplicate stores nothing and plays nothing
  EXPECT_EQ(sound_.played(), QStringList({"/sounds/click.wav"}));
}

}  // namespace
}  // namespace scrapwell
