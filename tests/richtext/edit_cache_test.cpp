/*
 * Tests for EditCache, which holds a clip's text in plain or rich mode, loads stored payloads (RTF
 * or legacy text in several encodings) and streams them out either as RTF or as UTF-8 with a byte
 * order mark and CRLF line ends. Most checks compare its fast paths against the QTextDocument the
 * cache builds on demand. Those fast paths are text set without building a document, or content
 * made on another thread and handed in. DocumentPlainText, WriteRtf and StreamOutDocument serve as
 * the reference, and PayloadPlainText must decode every payload as Load does.
 */
#include "richtext/edit_cache.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <thread>

#include "richtext/richtext_test_util.h"
#include "richtext/rtf_writer.h"
#include "richtext/text_payload.h"

namespace scrapwell {
namespace {

using testing_util::FamilyOf;
using testing_util::FormatOf;

TEST(EditCacheTest, TextClipPayloadIsRtfAndLoadsBackInTheDefaultFont) {
  EditCache capture;
  // A new cache starts plain; setting formatted text switches it to rich, so its payload is RTF.
  EXPECT_EQ(capture.mode(), EditCache::Mode::kPlain);
  capture.SetFormattedText("first line\r\nsecond line", "Arial", 10, Qt::black);
  EXPECT_EQ(capture.mode(), EditCache::Mode::kRich);
  const QByteArray payload = capture.StreamOut();
  ASSERT_TRUE(payload.startsWith("{\\rtf1")) << payload.toStdString();

  EditCache reader;
  // A fresh cache reads the payload; both lines must come back with the family, size and colour
  // they were set in.
  reader.Load(payload);
  EXPECT_EQ(reader.PlainText(), "first line\r\nsecond line");
  for (const char* word : {"first", "second"}) {
    const QTextCharFormat format = FormatOf(reader.document(), word);
    EXPECT_EQ(FamilyOf(format), "Arial");
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 10.0);
    EXPECT_EQ(format.foreground().color(), QColor(Qt::black));
  }
}

TEST(EditCacheTest, LegacyPayloadsLoadAsText) {
  // The é and € cover a Latin-1 character and one that Windows-1252 stores as 0x80, and the CRLF
  // covers line ends.
  const QString cafe = QString::fromUtf16(u"Caf\u00e9 \u20ac\r\nline two");
  struct LegacyCase {
    const char* name;
    QByteArray bytes;
  };
  const LegacyCase cases[] = {
      {"Windows-1252", QByteArray("Caf\xe9 \x80\r\nline two")},
      {"UTF-8 without mark", cafe.toUtf8()},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + cafe.toUtf8()},
      {"UTF-16LE with mark",
       QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char*>(cafe.utf16()), cafe.size() * 2)},
      {"UTF-16BE with mark",
       [&] {
         // Big-endian: the high byte of each UTF-16 unit comes first, so € (0x20AC) becomes 0x20
         // then 0xAC.
         QByteArray bytes("\xFE\xFF");
         for (const QChar c : cafe) {
           bytes += char(c.unicode() >> 8);
           bytes += char(c.unicode() & 0xff);
         }
         return bytes;
       }()},
      {"LF line ends", QByteArray("Caf\xc3\xa9 \xe2\x82\xac\nline two")},
  };
  for (const LegacyCase& c : cases) {
    SCOPED_TRACE(c.name);
    EditCache cache;
    cache.Load(c.bytes);
    // Legacy text payloads still load into rich mode.
    EXPECT_EQ(cache.mode(), EditCache::Mode::kRich);
    EXPECT_EQ(cache.PlainText(), cafe);
    // PayloadPlainText must decode each encoding exactly as Load does.
    EXPECT_EQ(PayloadPlainText(c.bytes), cafe);
  }
}

TEST(EditCacheTest, PlainModeStreamsUtf8WithItsByteOrderMarkAndCrLf) {
  EditCache cache;
  // Mixes LF, a lone CR and CRLF; each becomes CRLF in the stream.
  cache.SetText(QString::fromUtf16(u"a\u00e9\u20ac\nb\rc\r\n"));
  const QByteArray payload = cache.StreamOut();
  EXPECT_EQ(payload, QByteArray("\xEF\xBB\xBF" "a\xc3\xa9\xe2\x82\xac\r\nb\r\nc\r\n"));
  // A reader that knows only the stored form's rules: the mark says UTF-8,
  // and without it the bytes would be text in the system code page.
  const QString expected = QString::fromUtf16(u"a\u00e9\u20ac\r\nb\r\nc\r\n");
  ASSERT_TRUE(payload.startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(QString::fromUtf8(payload.mid(3)), expected);
  EXPECT_EQ(PayloadPlainText(payload), expected);
  // The same through a document the user edited.
  EXPECT_EQ(StreamOutDocument(std::as_const(cache).document(), EditCache::Mode::kPlain), payload);
  // The same content in rich mode streams as RTF instead.
  cache.SetMode(EditCache::Mode::kRich);
  EXPECT_TRUE(cache.StreamOut().startsWith("{\\rtf1"));
}

TEST(EditCacheTest, SettingTextKeepsTheFormatOfTheFirstCharacter) {
  EditCache cache;
  cache.SetFormattedText("old", "Courier New", 14, Qt::black);
  // The replacing text takes the format of the old first character, so "new" comes out in Courier
  // New at 14 points.
  cache.SetText("old\r\nnew");
  EXPECT_EQ(FamilyOf(FormatOf(cache.document(), "new")), "Courier New");
  EXPECT_DOUBLE_EQ(FormatOf(cache.document(), "new").fontPointSize(), 14.0);
}

// Text set in one format is read and written straight from the text; all of
// it must come out as from the document that text makes.
TEST(EditCacheTest, TextNotYetInTheDocumentStreamsAsTheDocumentWould) {
  // Covers empty text and leading empty lines. It also covers RTF's special characters and a
  // character outside the BMP, plus Qt's paragraph, line and frame markers and the object
  // character. Control characters round out the list.
  const QString texts[] = {
      "",
      "one line",
      "two\nlines\n",
      "\n\nempty lines first\n\n",
      "braces {and} back\\slash\ttab",
      QString::fromUtf16(u"caf\u00e9 \u20ac \u4e2d \u00a0nbsp \U0001F600"),
      QString::fromUtf16(u"marks\u2029paragraph\u2028line\ufdd0frame\ufdd1end\ufffcobject"),
      QString::fromUtf16(u"controls\u0001\u001f kept out\r\nCR LF\rCR"),
  };
  enum class Way { kFormatted, kText, kMadeOnAnotherThread };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.toStdString());
    for (const Way way : {Way::kFormatted, Way::kText, Way::kMadeOnAnotherThread}) {
      SCOPED_TRACE(int(way));
      EditCache fast;
      if (way == Way::kFormatted) {
        fast.SetFormattedText(text, "Courier New", 13, Qt::darkGreen);
      } else if (way == Way::kText) {
        fast.SetText(text);
      } else {
        // As a large copy is captured: made away from the buffer, handed in.
        const QTextCharFormat format = OneFormat("Courier New", 13, Qt::darkGreen);
        const QFont default_font = fast.DefaultFont();
        OneFormatContent content;
        // The content is made on another thread from the font read beforehand; join() guarantees
        // it is complete before it is moved in.
        std::thread([&] { content = MakeOneFormatContent(text, format, default_font); }).join();
        fast.SetContent(std::move(content));
      }
      // These three results are taken before the document exists, so they come from the text
      // alone.
      const QString plain = fast.PlainText();
      fast.SetMode(EditCache::Mode::kRich);
      const QByteArray rich_stream = fast.StreamOut();
      fast.SetMode(EditCache::Mode::kPlain);
      const QByteArray plain_stream = fast.StreamOut();
      // Asking for the document builds it; from there on it is the content.
      const QTextDocument& document = std::as_const(fast).document();
      EXPECT_EQ(plain, DocumentPlainText(document));
      EXPECT_EQ(rich_stream, WriteRtf(document));
      EXPECT_EQ(plain_stream, StreamOutDocument(document, EditCache::Mode::kPlain));
      EXPECT_EQ(fast.PlainText(), plain);
    }
  }
}

TEST(EditCacheTest, PlainTextOfEditedContentKeepsOnlyText) {
  QTextDocument edited;
  QTextCursor cursor(&edited);
  cursor.insertText(QString::fromUtf16(u"a\u00a0b"));
  cursor.insertTable(1, 2);
  cursor.insertText("cell");
  // The non-breaking space stays as it is, and the table's cells come out as lines of their own.
  EXPECT_EQ(DocumentPlainText(edited), QString::fromUtf16(u"a\u00a0b\r\ncell\r\n\r\n"));
}

}  // namespace
}  // namespace scrapwell
