/*
 * Checks the RTF reader on fixture files written by real programs and on hand-made broken input.
 * For each fixture, RtfPlainText on the raw bytes and EditCache::PlainText after Load must give
 * the same text. ReadRtf into a QTextDocument must carry fonts, sizes, weights, colours,
 * alignment, margins and lists, probed by finding a word with FormatOf or a block by number.
 * Broken input that starts as RTF reads to the expected text through both paths, while other input
 * is refused and leaves the target document as it was.
 */
#include "richtext/rtf_reader.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextList>

#include "richtext/edit_cache.h"
#include "richtext/richtext_test_util.h"

namespace scrapwell {
namespace {

using testing_util::FamilyOf;
using testing_util::FormatOf;
using testing_util::ReadFixture;

// One fixture: a path that ReadFixture resolves, and the plain text both readers must produce,
// with paragraphs joined by CR LF and none after the last.
struct FixtureCase {
  const char* file;
  const char16_t* plain_text;
};

// Documents as a rich edit control, a word processor and LibreOffice write
// them, with the text a reader must find in each.
const FixtureCase kFixtures[] = {
    {"richtext/wordpad_formats.rtf",
     u"Plain bold italic underline strike\r\nCentered Arial 16\r\nRed Times and marked\r\n"
     u"Caf\u00e9 \u20ac na\u00efve\ttab\r\nnext"},
    {"richtext/wordpad_lists.rtf", u"first bullet\r\nsecond bullet\r\none\r\ntwo\r\nafter"},
    {"richtext/libreoffice_writer.rtf",
     u"Title in bold\r\nNormal italic and red underlined with \u201cquotes\u201d and a link\r\n"
     u"apple\r\npear\r\nfirst step\r\nsecond step\r\nJustified and indented."},
    {"richtext/word_cyrillic_picture.rtf",
     u"\u041f\u0440\u0438\u0432\u0435\u0442 world green\r\nafter"},
    {"richtext/shift_jis.rtf", u"\u3042\u3044 abc"},
};

TEST(RtfReaderTest, FixturesFromRealWritersGiveTheirTextBothWays) {
  for (const FixtureCase& fixture : kFixtures) {
    SCOPED_TRACE(fixture.file);
    const QByteArray rtf = ReadFixture(fixture.file);
    // An ASSERT inside the loop ends the whole test, so a missing or empty fixture also skips
    // every fixture after it.
    ASSERT_FALSE(rtf.isEmpty());
    const QString expected = QString::fromUtf16(fixture.plain_text);
    // The fast extraction and the document reader must agree.
    EXPECT_EQ(RtfPlainText(rtf), expected);
    EditCache cache;
    cache.Load(rtf);
    EXPECT_EQ(cache.PlainText(), expected);
  }
}

TEST(RtfReaderTest, RichEditFormatsAreRead) {
  QTextDocument document;
  ASSERT_TRUE(ReadRtf(ReadFixture("richtext/wordpad_formats.rtf"), document));

  const QTextCharFormat plain = FormatOf(document, "Plain");
  EXPECT_EQ(FamilyOf(plain), "Calibri");
  EXPECT_DOUBLE_EQ(plain.fontPointSize(), 11.0);
  EXPECT_EQ(plain.fontWeight(), QFont::Normal);
  EXPECT_EQ(FormatOf(document, "bold").fontWeight(), QFont::Bold);
  EXPECT_TRUE(FormatOf(document, "italic").fontItalic());
  EXPECT_FALSE(FormatOf(document, "italic").fontUnderline());
  EXPECT_TRUE(FormatOf(document, "underline").fontUnderline());
  EXPECT_TRUE(FormatOf(document, "strike").fontStrikeOut());

  const QTextCharFormat centered = FormatOf(document, "Centered");
  EXPECT_EQ(FamilyOf(centered), "Arial");
  EXPECT_DOUBLE_EQ(centered.fontPointSize(), 16.0);
  // Masking with Qt::AlignHorizontal_Mask drops any vertical flags, so only the horizontal
  // alignment of block 1, the second paragraph, is compared.
  EXPECT_EQ(document.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  EXPECT_EQ(document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);

  EXPECT_EQ(FormatOf(document, "Red").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FamilyOf(FormatOf(document, "Red")), "Times New Roman");
  // 'and' directly follows the red run, so the red colour must stop before it.
  EXPECT_NE(FormatOf(document, "and").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FormatOf(document, "marked").background().color(), QColor(255, 255, 0));

  const QTextBlockFormat indented = document.findBlockByNumber(3).blockFormat();
  EXPECT_DOUBLE_EQ(indented.leftMargin(), 36.0);
  EXPECT_DOUBLE_EQ(indented.rightMargin(), 18.0);
  EXPECT_DOUBLE_EQ(indented.textIndent(), -18.0);
}

TEST(RtfReaderTest, BulletsAndNumberingInBothCommonEncodings) {
  struct ListCase {
    const char* file;
    QStringList items;
    QTextListFormat::Style style;
  };
  const ListCase cases[] = {
      {"richtext/wordpad_lists.rtf", {"first bullet", "second bullet"}, QTextListFormat::ListDisc},
      {"richtext/wordpad_lists.rtf", {"one", "two"}, QTextListFormat::ListDecimal},
      {"richtext/libreoffice_writer.rtf", {"apple", "pear"}, QTextListFormat::ListDisc},
      {"richtext/libreoffice_writer.rtf",
       {"first step", "second step"},
       QTextListFormat::ListDecimal},
  };
  // Each file holds one bulleted and one numbered list; a case finds its list through the block
  // holding the text of its first item.
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.items.join(",").toStdString());
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(ReadFixture(c.file), document));
    QTextList* list = document.find(c.items.first()).block().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->format().style(), c.style);
    // The count is asserted first so the item loop below never indexes past the list.
    ASSERT_EQ(list->count(), c.items.size());
    for (int i = 0; i < c.items.size(); ++i) EXPECT_EQ(list->item(i).text(), c.items[i]);
  }
  QTextDocument document;
  ASSERT_TRUE(ReadRtf(ReadFixture("richtext/wordpad_lists.rtf"), document));
  // The paragraph after the lists must not be pulled into the last list.
  EXPECT_EQ(document.find("after").block().textList(), nullptr);
}

TEST(RtfReaderTest, WordProcessorFormatsFieldsAndCodePages) {
  QTextDocument office;
  ASSERT_TRUE(ReadRtf(ReadFixture("richtext/libreoffice_writer.rtf"), office));
  const QTextCharFormat title = FormatOf(office, "Title");
  EXPECT_EQ(title.fontWeight(), QFont::Bold);
  EXPECT_DOUBLE_EQ(title.fontPointSize(), 18.0);
  EXPECT_EQ(FamilyOf(title), "Liberation Serif");
  EXPECT_EQ(office.firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  EXPECT_TRUE(FormatOf(office, "italic").fontItalic());
  EXPECT_TRUE(FormatOf(office, "red underlined").fontUnderline());
  EXPECT_EQ(FormatOf(office, "red underlined").foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(FormatOf(office, "link").foreground().color(), QColor(0, 0, 255));
  const QTextBlock justified = office.find("Justified").block();
  EXPECT_EQ(justified.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
  EXPECT_NEAR(justified.blockFormat().leftMargin(), 28.35, 0.01);

  QTextDocument word;
  ASSERT_TRUE(ReadRtf(ReadFixture("richtext/word_cyrillic_picture.rtf"), word));
  EXPECT_EQ(FamilyOf(FormatOf(word, QString::fromUtf16(u"\u041f\u0440\u0438"))), "Arial Cyr");
  EXPECT_EQ(FormatOf(word, "green").fontWeight(), QFont::Bold);
  EXPECT_EQ(FormatOf(word, "green").foreground().color(), QColor(0, 128, 0));
}

TEST(RtfReaderTest, MalformedInputReadsAsFarAsItMakesSense) {
  struct MalformedCase {
    QByteArray rtf;
    QString text;
  };
  const MalformedCase cases[] = {
      {"{\\rtf1 unclosed {\\b group", "unclosed group"},
      {"{\\rtf1 early}} ignored after the end", "early"},
      {"{\\rtf1 cut escape \\'4", "cut escape "},
      {"{\\rtf1 cut \\u", "cut "},
      {"{\\rtf1 huge \\fs999999999999999 \\f-5 \\cf77777 \\u-4064?size}", "huge \uf020size"},
      {"{\\rtf1 {\\pict \\bin99999 }", ""},
      {"{\\rtf1 a\\uc5\\u66 bc}", "aB"},
      {"{\\rtf1 " + QByteArray(5000, '{') + "deep" + QByteArray(5000, '}') + " after}", " after"},
      {"{\\rtf1 \\unknownword42 text\\*\\alsounknown  more}", "text more"},
  };
  // In the last two rows, 5000 nested braces lose 'deep' but keep ' after', and an unknown control
  // word goes with its number and one delimiting space, so the two spaces before 'more' leave one.
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.rtf.left(60).toStdString());
    EXPECT_EQ(RtfPlainText(c.rtf), c.text);
    QTextDocument document;
    // ReadRtf reports true for all of these: broken input that starts as RTF is read as far as it
    // goes, not refused.
    EXPECT_TRUE(ReadRtf(c.rtf, document));
    EXPECT_EQ(document.toPlainText(), c.text);
  }
}

TEST(RtfReaderTest, NonRtfIsRefusedAndLeavesTheDocumentAlone) {
  QTextDocument document;
  document.setPlainText("kept");
  // The RTF opening appears only after other text, so the data is refused and the document still
  // holds 'kept'.
  EXPECT_FALSE(ReadRtf("plain text {\\rtf1 x}", document));
  EXPECT_EQ(document.toPlainText(), "kept");
  // A single leading space is enough for RtfPlainText to return empty text.
  EXPECT_EQ(RtfPlainText(" {\\rtf1 x}"), "");
}

}  // namespace
}  // namespace scrapwell
