/*
 * Builds one QTextDocument holding each property the writer must keep, writes it with WriteRtf and
 * checks the bytes two ways. This project's ReadRtf must give back the text, block count,
 * character formats, alignment and list styles. The external unrtf program must turn the same
 * bytes into HTML with each word inside the expected markup. The second test runs unrtf from the
 * PATH and fails, rather than skips, when it cannot run.
 */
#include "richtext/rtf_writer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include "richtext/richtext_test_util.h"
#include "richtext/rtf_reader.h"

namespace scrapwell {
namespace {

using testing_util::FamilyOf;
using testing_util::FormatOf;

// Sets only the family list and point size, leaving every other property unset for the copies
// below to add one at a time.
QTextCharFormat Format(const QString& family, double points) {
  QTextCharFormat format;
  format.setFontFamilies(QStringList{family});
  format.setFontPointSize(points);
  return format;
}

// A document with every property the writer must keep.
void BuildSample(QTextDocument& document) {
  QTextCursor cursor(&document);
  // Every later run copies base, so runs differ from Arial 10 only in what they add.
  QTextCharFormat base = Format("Arial", 10);
  cursor.insertText("Plain ", base);
  QTextCharFormat bold = base;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText("Boldword", bold);
  cursor.insertText(" ", base);
  QTextCharFormat italic = base;
  italic.setFontItalic(true);
  cursor.insertText("Italicword", italic);
  cursor.insertText(" ", base);
  QTextCharFormat underline = base;
  underline.setFontUnderline(true);
  cursor.insertText("Underlineword", underline);

  QTextBlockFormat centered;
  centered.setAlignment(Qt::AlignHCenter);
  cursor.insertBlock(centered);
  cursor.insertText("Bigcourier", Format("Courier New", 20));

  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  cursor.insertBlock(right);
  QTextCharFormat red = base;
  red.setForeground(QColor(255, 0, 0));
  cursor.insertText("Redword", red);
  QTextCharFormat strike = base;
  strike.setFontStrikeOut(true);
  strike.setBackground(QColor(255, 255, 0));
  cursor.insertText(" Strikemarked", strike);

  // A fresh QTextBlockFormat so this paragraph does not inherit the right alignment of the one
  // before.
  cursor.insertBlock(QTextBlockFormat());
  cursor.insertText(QString::fromUtf16(u"Caf\u00e9 \u20ac \u65e5\u672c {braces} \\ back\ttab"),
                    base);
  // QChar::LineSeparator breaks the line inside the same block, so the block count must survive
  // the round trip unchanged.
  cursor.insertText(QString(QChar::LineSeparator) + "after break", base);

  cursor.insertBlock(QTextBlockFormat());
  QTextListFormat bullets;
  bullets.setStyle(QTextListFormat::ListDisc);
  cursor.insertList(bullets);
  cursor.insertText("bullet one", base);
  // insertBlock() without a format keeps the current block format, so the new block joins the
  // bullet list.
  cursor.insertBlock();
  cursor.insertText("bullet two", base);
  // An empty block format takes this block out of the bullet list before a new decimal list starts
  // here.
  cursor.insertBlock(QTextBlockFormat());
  QTextListFormat numbers;
  numbers.setStyle(QTextListFormat::ListDecimal);
  cursor.insertList(numbers);
  cursor.insertText("number one", base);
}

TEST(RtfWriterTest, OwnReaderGetsBackTextAndFormats) {
  QTextDocument original;
  BuildSample(original);
  const QByteArray rtf = WriteRtf(original);
  ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
  // Non-ASCII only as escapes: the document is 7-bit clean.
  for (const char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80);

  QTextDocument copy;
  ASSERT_TRUE(ReadRtf(rtf, copy));
  EXPECT_EQ(copy.toPlainText(), original.toPlainText());
  // Equal block counts show the line separator was not written as a paragraph break.
  EXPECT_EQ(copy.blockCount(), original.blockCount());

  EXPECT_EQ(FamilyOf(FormatOf(copy, "Plain")), "Arial");
  EXPECT_DOUBLE_EQ(FormatOf(copy, "Plain").fontPointSize(), 10.0);
  EXPECT_EQ(FormatOf(copy, "Plain").fontWeight(), QFont::Normal);
  EXPECT_EQ(FormatOf(copy, "Boldword").fontWeight(), QFont::Bold);
  EXPECT_TRUE(FormatOf(copy, "Italicword").fontItalic());
  EXPECT_TRUE(FormatOf(copy, "Underlineword").fontUnderline());
  EXPECT_EQ(FamilyOf(FormatOf(copy, "Bigcourier")), "Courier New");
  EXPECT_DOUBLE_EQ(FormatOf(copy, "Bigcourier").fontPointSize(), 20.0);
  EXPECT_EQ(FormatOf(copy, "Redword").foreground().color(), QColor(255, 0, 0));
  EXPECT_TRUE(FormatOf(copy, "Strikemarked").fontStrikeOut());
  EXPECT_EQ(FormatOf(copy, "Strikemarked").background().color(), QColor(255, 255, 0));
  EXPECT_EQ(copy.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignHCenter);
  EXPECT_EQ(copy.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  QTextList* bullets = copy.find("bullet one").block().textList();
  ASSERT_NE(bullets, nullptr);
  // Two items means 'bullet two' joined the list and the list ended before the numbered one.
  EXPECT_EQ(bullets->count(), 2);
  EXPECT_EQ(bullets->format().style(), QTextListFormat::ListDisc);
  QTextList* numbers = copy.find("number one").block().textList();
  ASSERT_NE(numbers, nullptr);
  EXPECT_EQ(numbers->format().style(), QTextListFormat::ListDecimal);
}

// unrtf is a reader we did not write; its HTML output names every property.
TEST(RtfWriterTest, IndependentReaderKeepsTextAndFormatting) {
  QTextDocument original;
  BuildSample(original);
  QTemporaryDir dir;
  const QString path = dir.filePath("sample.rtf");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteRtf(original));
  }
  QProcess unrtf;
  unrtf.start("unrtf", {"--html", path});
  // waitForFinished returns false if unrtf cannot start or runs past 10 seconds.
  ASSERT_TRUE(unrtf.waitForFinished(10000)) << "unrtf is missing (scripts/install-deps.sh)";
  const QString html = QString::fromUtf8(unrtf.readAllStandardOutput());

  // Each word must appear somewhere in the HTML, whatever markup surrounds it.
  for (const char* text :
       {"Plain", "Boldword", "Italicword", "Underlineword", "Bigcourier", "Redword", "Strikemarked",
        "bullet one", "number one", "after break", "{braces}"}) {
    EXPECT_TRUE(html.contains(text)) << text;
  }
  // unrtf writes non-ASCII as HTML entities.
  EXPECT_TRUE(html.contains("Caf&eacute; &euro; &#26085;&#26412;")) << html.toStdString();
  EXPECT_TRUE(html.contains("<b>Boldword</b>"));
  EXPECT_TRUE(html.contains("<i>Italicword</i>"));
  EXPECT_TRUE(html.contains("<u>Underlineword"));
  // [^/]* allows no closing tag between <s> and the word, so the strike is still open there.
  EXPECT_TRUE(html.contains(QRegularExpression("<s>[^/]*Strikemarked")));
  EXPECT_TRUE(html.contains(QRegularExpression("<font face=\"Arial\"><font size=\"2\">Plain")));
  EXPECT_TRUE(html.contains(
      QRegularExpression("<font face=\"Courier New\"><span style=\"font-size:20pt\">")));
  EXPECT_TRUE(html.contains(QRegularExpression("<center>Bigcourier")));
  // The red colour's tag opens before the right-aligned div, with only whitespace before Redword.
  EXPECT_TRUE(
      html.contains(QRegularExpression("color=\"#ff0000\"><div align=\"right\">\\s*Redword")));
  EXPECT_TRUE(html.contains("background:#ffff00\"> Strikemarked"));
}

}  // namespace
}  // namespace scrapwell
