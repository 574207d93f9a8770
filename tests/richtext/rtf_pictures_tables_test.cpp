// Pictures and tables through the RTF reader and writer: what a word
// processor's clip holds must be shown and must survive being written back.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include "picture/metafile.h"
#include "richtext/edit_cache.h"
#include "richtext/richtext_test_util.h"
#include "richtext/rtf_picture.h"
#include "richtext/rtf_picture_image.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

namespace scrapwell {
namespace {

using testing_util::ReadFixture;

const char kFixture[] = "richtext/pictures_and_table.rtf";

struct ShownPicture {
  RtfPicture picture;
  QImage image;
  QSizeF size;  // as laid out
};

// Every picture of the document in reading order, table cells included.
QList<ShownPicture> PicturesOf(const QTextDocument& document) {
  QList<ShownPicture> found;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QTextImageFormat image = format.toImageFormat();
      const std::optional<RtfPicture> picture = PictureOfImage(document, image);
      EXPECT_TRUE(picture.has_value()) << image.name().toStdString();
      if (!picture) continue;
      const QImage shown =
          document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
      for (int i = 0; i < it.fragment().length(); ++i) {
        found.append({*picture, shown, QSizeF(image.width(), image.height())});
      }
    }
  }
  return found;
}

QTextTable* FirstTable(const QTextDocument& document) {
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  }
  return nullptr;
}

// The text of each cell, row by row; a cell's paragraphs joined by '\n' and
// its pictures left out.
QList<QStringList> CellTexts(const QTextTable& table) {
  QList<QStringList> rows;
  for (int row = 0; row < table.rows(); ++row) {
    QStringList cells;
    for (int column = 0; column < table.columns(); ++column) {
      const QTextTableCell cell = table.cellAt(row, column);
      QTextCursor cursor = cell.firstCursorPosition();
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      cells.append(cursor.selectedText()
                       .remove(QChar::ObjectReplacementCharacter)
                       .replace(QChar::ParagraphSeparator, u'\n')
                       .trimmed());
    }
    rows.append(cells);
  }
  return rows;
}

const QList<QStringList> kFixtureCells = {
    {"A1", "B1", "C1"}, {"A2", "B2", "C2"}, {"A3", "B3", "C3"}};

TEST(RtfPicturesTest, EveryKindIsShownAndKeepsItsBytes) {
  QTextDocument document;
  ASSERT_TRUE(ReadRtf(ReadFixture(kFixture), document));
  const QList<ShownPicture> pictures = PicturesOf(document);
  // The older twin of each word-processor picture (\nonshppict) is not read
  // a second time, and the embedded object shows as its result picture.
  ASSERT_EQ(pictures.size(), 8);

  const QByteArray emf = ReadFixture("picture/drawing.emf");
  const QByteArray wmf = ReadFixture("picture/drawing.wmf").mid(22);
  const QByteArray dib = ReadFixture("picture/palette8.bmp").mid(14);
  struct Expected {
    RtfPictureKind kind;
    QByteArray bytes;  // empty: checked by decoding instead
    QSize decoded;     // empty: shown as a placeholder without a renderer
    QSizeF laid_out;
  };
  const Expected expected[] = {
      {RtfPictureKind::kPng, {}, {5, 4}, {5, 4}},  // \picwgoal75 \pichgoal60 twips
      {RtfPictureKind::kJpeg, {}, {8, 8}, {8, 8}},
      {RtfPictureKind::kEmf, emf, {}, {100, 50}},
      {RtfPictureKind::kWmf, wmf, {}, {96, 48}},
      {RtfPictureKind::kDib, dib, {4, 2}, {4, 2}},
      {RtfPictureKind::kDdb, QByteArray::fromHex("f00f0ff0"), {8, 2}, {8, 2}},
      {RtfPictureKind::kWmf, wmf, {}, {96, 48}},   // the object's result
      {RtfPictureKind::kPng, {}, {5, 4}, {5, 4}},  // in a table cell, natural size
  };
  for (int i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(i);
    const ShownPicture& shown = pictures[i];
    EXPECT_EQ(shown.picture.kind, expected[i].kind);
    if (!expected[i].bytes.isEmpty()) {
      EXPECT_EQ(shown.picture.data, expected[i].bytes);
    }
    ASSERT_FALSE(shown.image.isNull());
    if (!expected[i].decoded.isEmpty()) {
      EXPECT_EQ(shown.image.size(), expected[i].decoded);
    }
    EXPECT_EQ(shown.size, expected[i].laid_out);
  }
  // The decoded pictures are the pictures, not placeholders.
  EXPECT_EQ(pictures[0].image.pixelColor(1, 0), QColor(204, 51, 51));
  EXPECT_EQ(pictures[0].image.pixelColor(0, 0), QColor(Qt::white));
  EXPECT_NEAR(pictures[1].image.pixelColor(4, 4).blue(), 204, 8);
  EXPECT_EQ(pictures[5].image.pixelColor(0, 0), QColor(Qt::white));  // f0: four white, four black
  EXPECT_EQ(pictures[5].image.pixelColor(4, 0), QColor(Qt::black));
  EXPECT_EQ(pictures[2].picture.goal_width, 1500);
  EXPECT_EQ(pictures[5].picture.ddb_width_bytes, 2);
}

TEST(RtfPicturesTest, MetafilesAreDrawnByTheRendererTheCallerHandsIn) {
  QList<QByteArray> rendered;
  const MetafileRenderer render = [&rendered](const QByteArray& metafile) {
    rendered.append(metafile);
    return RenderMetafile(metafile);
  };
  QTextDocument document;
  ASSERT_TRUE(ReadRtf(ReadFixture(kFixture), document, nullptr, render));
  // EMF as it is; both Windows metafiles behind a placeable header, which
  // the metafile reader needs to place them.
  ASSERT_EQ(rendered.size(), 3);
  EXPECT_EQ(rendered[0], ReadFixture("picture/drawing.emf"));
  EXPECT_EQ(DetectMetafile(rendered[1]), MetafileKind::kPlaceableWindows);
  EXPECT_EQ(rendered[1].mid(22), ReadFixture("picture/drawing.wmf").mid(22));
  const QList<ShownPicture> pictures = PicturesOf(document);
  ASSERT_EQ(pictures.size(), 8);
  // The drawing's red rectangle, not a grey placeholder.
  EXPECT_EQ(pictures[2].image.pixelColor(20, 20), QColor(255, 0, 0));
  EXPECT_FALSE(pictures[3].image.isNull());
  EXPECT_EQ(pictures[3].image.size(), MetafilePixelSize(ReadFixture("picture/drawing.wmf")));
}

TEST(RtfTablesTest, FixtureTableIsThreeByThreeBetweenItsParagraphs) {
  QTextDocument document;
  ASSERT_TRUE(ReadRtf(ReadFixture(kFixture), document));
  QTextTable* table = FirstTable(document);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(CellTexts(*table), kFixtureCells);
  EXPECT_EQ(table->format().columnWidthConstraints().value(1),
            QTextLength(QTextLength::FixedLength, 200));  // \cellx6000 - \cellx3000
  // Right after the paragraph before it, right before the one after it.
  EXPECT_EQ(table->firstCursorPosition().block().previous().text(), "Table:");
  QTextCursor after(&document);
  after.setPosition(table->lastPosition() + 1);
  EXPECT_EQ(after.block().text(), "After the table");
  EXPECT_EQ(RtfPlainText(ReadFixture(kFixture)), DocumentPlainText(document));
}

// Writers put a row's definition before its cells, after them, or both, and
// do not always define as many cells as they fill.
TEST(RtfTablesTest, RowsInTheFormsWritersUse) {
  struct TableCase {
    const char* name;
    QByteArray rtf;
    QList<QStringList> cells;
    QString after;  // the paragraph after the table
  };
  const TableCase cases[] = {
      {"definition before",
       "{\\rtf1 \\trowd\\trgaph108\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row"
       "\\trowd\\trgaph108\\cellx1000\\cellx2000\\pard\\intbl c\\cell d\\cell\\row\\pard "
       "after\\par}",
       {{"a", "b"}, {"c", "d"}},
       "after"},
      {"definition only after the cells",
       "{\\rtf1 \\pard\\intbl a\\cell b\\cell c\\cell{\\trowd\\cellx1\\cellx2\\cellx3\\row}"
       "\\pard after}",
       {{"a", "b", "c"}},
       "after"},
      {"more cells than defined",
       "{\\rtf1 \\trowd\\cellx1000\\pard\\intbl a\\cell b\\cell\\row\\pard after}",
       {{"a", "b"}},
       "after"},
      {"a short row",
       "{\\rtf1 \\trowd\\cellx1\\cellx2\\intbl a\\cell b\\cell\\row"
       "\\trowd\\cellx1\\cellx2\\intbl c\\cell\\row\\pard after}",
       {{"a", "b"}, {"c", ""}},
       "after"},
      {"paragraphs and empty cells",
       "{\\rtf1 \\trowd\\cellx1\\cellx2\\cellx3\\intbl one\\par two\\cell\\cell three\\cell\\row}",
       {{"one\ntwo", "", "three"}},
       ""},
      {"cells without \\intbl",
       "{\\rtf1 \\trowd\\cellx1\\cellx2 a\\cell b\\cell\\row\\pard after}",
       {{"a", "b"}},
       "after"},
      {"a nested table inside a cell",
       "{\\rtf1 \\trowd\\cellx1\\cellx2\\intbl x\\par\\itap2 n1\\nestcell n2\\nestcell"
       "{\\*\\nesttableprops\\trowd\\cellx1\\nestrow}\\itap1 \\cell y\\cell\\row\\pard after}",
       {{"x\nn1\tn2", "y"}},
       "after"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(c.rtf, document));
    QTextTable* table = FirstTable(document);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(CellTexts(*table), c.cells);
    EXPECT_EQ(document.lastBlock().text(), c.after);
    EXPECT_EQ(RtfPlainText(c.rtf), DocumentPlainText(document));
  }
}

TEST(RtfWriteBackTest, EditElsewhereKeepsEveryPictureAndCell) {
  QTextDocument original;
  ASSERT_TRUE(ReadRtf(ReadFixture(kFixture), original));
  const QList<ShownPicture> before = PicturesOf(original);
  QTextCursor(&original).insertText("Inserted ");

  const QByteArray written = WriteRtf(original);
  QTextDocument copy;
  ASSERT_TRUE(ReadRtf(written, copy));
  const QList<ShownPicture> after = PicturesOf(copy);
  ASSERT_EQ(after.size(), before.size());
  for (int i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i].picture, before[i].picture);  // the bytes and every word about them
    EXPECT_EQ(after[i].size, before[i].size);
  }
  QTextTable* table = FirstTable(copy);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(CellTexts(*table), kFixtureCells);
  EXPECT_TRUE(copy.firstBlock().text().startsWith("Inserted PNG "));
  EXPECT_EQ(DocumentPlainText(copy), DocumentPlainText(original));
  // What is read back writes the same bytes again: nothing drifts per save.
  EXPECT_EQ(WriteRtf(copy), written);
}

TEST(RtfWriteBackTest, TableWrittenFromScratchReadsBack) {
  QTextDocument document;
  QTextCursor cursor(&document);
  cursor.insertText("before");
  QTextTable* table = cursor.insertTable(2, 2);
  table->cellAt(0, 0).firstCursorPosition().insertText("a");
  table->cellAt(0, 1).firstCursorPosition().insertText("b {x}");
  table->cellAt(1, 1).firstCursorPosition().insertText("d");
  QTextCursor(table->cellAt(1, 1).lastCursorPosition()).insertBlock();
  table->cellAt(1, 1).lastCursorPosition().insertText("d2");

  QTextDocument copy;
  ASSERT_TRUE(ReadRtf(WriteRtf(document), copy));
  QTextTable* read = FirstTable(copy);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(CellTexts(*read), (QList<QStringList>{{"a", "b {x}"}, {"", "d\nd2"}}));
  EXPECT_EQ(copy.firstBlock().text(), "before");
  EXPECT_EQ(DocumentPlainText(copy), DocumentPlainText(document));
}

// A reader we did not write: unrtf saves each picture it finds to a file of
// its own, with the bytes of the blip, and shows tables as HTML tables.
TEST(RtfWriteBackTest, IndependentReaderFindsThePicturesAndTheTable) {
  QTextDocument document;
  ASSERT_TRUE(ReadRtf(ReadFixture(kFixture), document));
  QTextCursor(&document).insertText("Inserted ");
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    QFile file(dir.filePath("clip.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteRtf(document));
  }
  QProcess unrtf;
  unrtf.setWorkingDirectory(dir.path());
  unrtf.start("unrtf", {"--html", "clip.rtf"});
  ASSERT_TRUE(unrtf.waitForFinished(10000)) << "unrtf is missing (scripts/install-deps.sh)";
  const QString html = QString::fromUtf8(unrtf.readAllStandardOutput());

  const QStringList files = QDir(dir.path()).entryList({"pict*"}, QDir::Files, QDir::Name);
  const QList<ShownPicture> pictures = PicturesOf(document);
  ASSERT_EQ(files.size(), pictures.size()) << files.join(' ').toStdString();
  for (int i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i].toStdString());
    QFile file(dir.filePath(files[i]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), pictures[i].picture.data);
  }
  QString cells = html;
  cells.remove(QRegularExpression("<!--[^>]*-->|<img[^>]*>|<font[^>]*>|</font>|\\s"));
  EXPECT_TRUE(cells.contains("<table") &&
              cells.contains("<tr><td>A1</td><td>B1</td><td>C1</td></tr>"
                             "<tr><td>A2</td><td>B2</td><td>C2</td></tr>"
                             "<tr><td>A3</td><td>B3</td><td>C3</td></tr>"))
      << html.toStdString();
}

// Damaged or hostile pictures are dropped or shown as placeholders; the text
// around them is read on and nothing crashes.
TEST(RtfPicturesTest, DamagedPicturesNeverStopTheRead) {
  struct DamagedCase {
    const char* name;
    QByteArray rtf;
    int pictures;      // kept
    QByteArray bytes;  // of the one kept
  };
  const DamagedCase cases[] = {
      {"a character that is no hex digit", "{\\rtf1 a{\\pict\\pngblip 89504x47}b}", 0, {}},
      {"an odd number of hex digits", "{\\rtf1 a{\\pict\\pngblip 89504}b}", 0, {}},
      {"no picture kind", "{\\rtf1 a{\\pict 8950}b}", 0, {}},
      {"no data", "{\\rtf1 a{\\pict\\pngblip\\picw5\\pich5}b}", 0, {}},
      {"binary data", "{\\rtf1 a{\\pict\\jpegblip\\bin3 " + QByteArray("\xff\x00}", 3) + "}b}", 1,
       QByteArray("\xff\x00}", 3)},
      // The document ends inside the picture: what there is of it is no picture.
      {"binary longer than the document", "{\\rtf1 a{\\pict\\jpegblip\\bin99999 xyz", 0, {}},
      {"a bitmap header that lies",
       "{\\rtf1 a{\\pict\\dibitmap0 ffffff7f10001000ffff0100010008000000}b}", 1,
       QByteArray::fromHex("ffffff7f10001000ffff0100010008000000")},
      {"a device bitmap shorter than its rows",
       "{\\rtf1 a{\\pict\\wbitmap0\\wbmbitspixel1\\wbmwidthbytes4000\\picw30000\\pich30000 ff}b}",
       1, QByteArray::fromHex("ff")},
      {"huge sizes", "{\\rtf1 a{\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5\\picscalex0 00}b}",
       1, QByteArray(1, '\0')},
      {"a picture in the font table",
       "{\\rtf1{\\fonttbl{\\f0{\\pict\\pngblip 00}Arial;}}a b}",
       0,
       {}},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(c.rtf, document));
    const QList<ShownPicture> pictures = PicturesOf(document);
    ASSERT_EQ(pictures.size(), c.pictures);
    if (c.pictures == 1) {
      EXPECT_EQ(pictures[0].picture.data, c.bytes);
      EXPECT_FALSE(pictures[0].image.isNull());  // a placeholder at least
      EXPECT_LE(pictures[0].image.width(), 2048);
    }
    EXPECT_EQ(RtfPlainText(c.rtf), DocumentPlainText(document));
    QTextDocument copy;
    ASSERT_TRUE(ReadRtf(WriteRtf(document), copy));
    EXPECT_EQ(PicturesOf(copy).size(), c.pictures);
  }
}

}  // namespace
}  // namespace scrapwell
