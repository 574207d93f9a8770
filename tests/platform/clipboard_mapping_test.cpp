/*
 * Tests the conversions between clipboard formats: the secret-hint check, cutting UTF-8 text on
 * character boundaries, building CF_HTML blocks with byte offsets, reading source addresses and
 * text that browsers offer, local paths from URI lists and GNOME copied-files lists, BMP and PNG
 * conversion, and the Internet Explorer window title from a registry. Each test passes fixed bytes
 * to one free function and compares what comes back. The parameterized suites hold their cases in
 * structs, and each struct's name field becomes the test's name. The helpers in between either
 * build input bytes or read fields back out of the output.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QUrl>

#include "platform/bitmap_file.h"
#include "platform/cf_html.h"
#include "platform/clipboard.h"
#include "platform/fake/fake_registry.h"
#include "platform/file_uri_list.h"
#include "platform/internet_explorer_title.h"

namespace scrapwell {
namespace {

// Finds a CF_HTML offset line such as "StartHTML:0000000142\r\n" and returns 142. It returns -1
// when the field is missing or its value is not exactly ten digits followed by CRLF. Latin-1
// decoding keeps one character per byte.
qsizetype HeaderField(const QByteArray& block, const char* name) {
  const QRegularExpression field(QString("%1:(\\d{10})\r\n").arg(name));
  const QRegularExpressionMatch match = field.match(QString::fromLatin1(block));
  return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Password managers spell the marker differently; any spelling of "secret"
// keeps the copy out of the history.
TEST(SecretHintTest, MatchesSecretInAnyCaseAndSpacing) {
  struct Row {
    const char* value;
    bool secret;
  };
  const Row rows[] = {{"secret", true},    {"Secret", true},        {"SECRET", true},
                      {" secret\n", true}, {"\tSeCrEt \r\n", true}, {"", false},
                      {"secrets", false},  {"not secret", false},   {"public", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(IsSecretHintValue(row.value), row.secret);
  }
}

TEST(Utf8CutTest, NeverSplitsACharacter) {
  // "a", e-acute (2 bytes), the euro sign (3), a musical symbol (4).
  const QByteArray text = QString::fromUtf8("a\u00E9\u20AC\U0001D11E").toUtf8();
  // Each entry is the longest cut up to that length that ends on a character boundary. The text is
  // 10 bytes: a at 0, e-acute at 1..2, the euro sign at 3..5, the symbol at 6..9. So lengths 4 and
  // 5 give 3, lengths 6 to 9 give 6, and 11 (past the end) gives 10.
  const qsizetype expected[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 10};
  for (qsizetype length = 0; length <= 11; ++length) {
    EXPECT_EQ(Utf8CutLength(text, length), expected[length]) << length;
  }
  // Not UTF-8 (a run of continuation bytes): cut where asked.
  EXPECT_EQ(Utf8CutLength(QByteArray(8, '\x80'), 5), 5);
}

TEST(CfHtmlTest, BareFragmentGetsExactOffsets) {
  const QByteArray block = BuildCfHtml("<b>Hi</b>", "https://example.com/a b");
  // The header is 13+22+20+26+24+37 = 142 bytes. The fragment follows "<html><body>\r\n" (14
  // bytes) and the start marker (20), so it begins at 176. Its 9 bytes end at 185, and the end
  // marker, CRLF and closing tags bring EndHTML to 219. The space in the address is
  // percent-encoded.
  const QByteArray expected =
      "Version:0.9\r\n"
      "StartHTML:0000000142\r\n"
      "EndHTML:0000000219\r\n"
      "StartFragment:0000000176\r\n"
      "EndFragment:0000000185\r\n"
      "SourceURL:https://example.com/a%20b\r\n"
      "<html><body>\r\n<!--StartFragment--><b>Hi</b><!--EndFragment-->\r\n</body></html>";
  EXPECT_EQ(block, expected);
}

struct CfHtmlCase {
  const char* name;
  QByteArray html;
  QString url;
  QByteArray fragment;  // UTF-8
  // When true, the input is a full document and is kept as given, so StartHTML points at its
  // doctype instead of at a wrapping <html>.
  bool whole_document = false;
};

class CfHtmlOffsetsTest : public testing::TestWithParam<CfHtmlCase> {};

TEST_P(CfHtmlOffsetsTest, OffsetsPointAtDocumentAndFragment) {
  const CfHtmlCase& c = GetParam();
  const QByteArray block = BuildCfHtml(c.html, c.url);
  const qsizetype start_html = HeaderField(block, "StartHTML");
  const qsizetype end_html = HeaderField(block, "EndHTML");
  const qsizetype start_fragment = HeaderField(block, "StartFragment");
  const qsizetype end_fragment = HeaderField(block, "EndFragment");
  ASSERT_GT(start_html, 0);
  // EndHTML is the block's whole length, so the offsets count bytes up to the very end.
  EXPECT_EQ(end_html, block.size());
  EXPECT_TRUE(block.mid(start_html).startsWith(c.whole_document ? "<!DOCTYPE" : "<html>"))
      << block.constData();
  // The fragment is compared as UTF-8 bytes, so a wrong offset shows up as a shifted or cut
  // fragment.
  EXPECT_EQ(block.mid(start_fragment, end_fragment - start_fragment), c.fragment);
  // A reader that counts characters from 1 finds the header's last line
  // break at position StartHTML.
  EXPECT_EQ(block[start_html - 1], '\n');
  if (c.url.isEmpty()) {
    EXPECT_FALSE(block.contains("SourceURL:"));
  } else {
    const QRegularExpression url_line("SourceURL:([^\r]*)\r\n");
    // Both sides go through QUrl, so a percent-encoded non-ASCII host or path matches the address
    // as it was given.
    EXPECT_EQ(QUrl::fromEncoded(url_line.match(QString::fromLatin1(block)).captured(1).toLatin1())
                  .toString(),
              QUrl(c.url).toString());
  }
}

QByteArray Utf16WithBom(const QString& text) {
  auto encode = QStringEncoder(QStringEncoder::Utf16LE);
  // FF FE is the byte order mark for little-endian UTF-16.
  return QByteArray("\xFF\xFE", 2) + QByteArray(encode(text));
}

// NonAsciiCountsBytes fails if offsets count characters instead of UTF-8 bytes. Utf16WithBom
// expects the UTF-16 input to come out as a UTF-8 fragment. WholeDocument expects only the body's
// content, even with an upper-case BODY tag that carries an attribute.
INSTANTIATE_TEST_SUITE_P(
    Cases, CfHtmlOffsetsTest,
    testing::Values(CfHtmlCase{"Fragment", "<meta charset='utf-8'><p>one</p>", "https://a.example/",
                               "<meta charset='utf-8'><p>one</p>"},
                    CfHtmlCase{"NoSourceUrl", "<i>x</i>", "", "<i>x</i>"},
                    CfHtmlCase{"NonAsciiCountsBytes", "<p>Grüße – ☃</p>", "https://ä.example/ü",
                               "<p>Grüße – ☃</p>"},
                    CfHtmlCase{"Utf16WithBom", Utf16WithBom("<p>Grüße</p>"), "https://b.example/",
                               "<p>Grüße</p>"},
                    CfHtmlCase{
                        "WholeDocument",
                        "<!DOCTYPE html><html><head><title>t</title></head><BODY class=x><p>d</p>"
                        "</body></html>",
                        "", "<p>d</p>", true}),
    [](const testing::TestParamInfo<CfHtmlCase>& info) { return std::string(info.param.name); });

TEST(OfferedTextTest, DecodesEachEncodingBrowsersUse) {
  auto le = QStringEncoder(QStringEncoder::Utf16LE);
  // Firefox: UTF-16, page address then title; non-Latin addresses too.
  EXPECT_EQ(SourceUrlFromTarget("text/x-moz-url-priv",
                                QByteArray(le(QString("https://例え.example/パス\nTitle")))),
            "https://例え.example/パス");
  // Firefox data may also start with a byte order mark, which must not end up in the address.
  EXPECT_EQ(SourceUrlFromTarget("text/x-moz-url-priv", Utf16WithBom("https://b.example/")),
            "https://b.example/");
  // Chromium: UTF-8.
  EXPECT_EQ(SourceUrlFromTarget("chromium/x-source-url", "https://y.example/ü"),
            "https://y.example/ü");
  // The explicit length of 26 keeps the trailing zero byte in the data, which the literal alone
  // would drop. Only the first line is taken as the address.
  EXPECT_EQ(
      SourceUrlFromTarget("chromium/x-source-url", QByteArray("https://z.example/\r\nTitle\0", 26)),
      "https://z.example/");
  EXPECT_EQ(DecodeOfferedText(Utf16WithBom("ä")), "ä");
  // UTF-16LE without a byte order mark is recognized too.
  EXPECT_EQ(DecodeOfferedText(QByteArray(le(QString("<b>x</b>")))), "<b>x</b>");
}

struct UriCase {
  const char* name;
  QByteArray offered;
  bool gnome;
  QStringList paths;
};

class FileListTest : public testing::TestWithParam<UriCase> {};

TEST_P(FileListTest, GivesLocalPaths) {
  const UriCase& c = GetParam();
  EXPECT_EQ(c.gnome ? LocalPathsFromGnomeCopiedFiles(c.offered) : LocalPathsFromUriList(c.offered),
            c.paths);
}

// Only file URIs with no host or with localhost are kept; comment lines, other schemes and other
// hosts are dropped. A GNOME list needs "copy" or "cut" on its first line, and without it nothing
// is returned.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileListTest,
    testing::Values(UriCase{"TwoFiles",
                            "file:///tmp/a.txt\r\nfile:///tmp/b.txt\r\n",
                            false,
                            {"/tmp/a.txt", "/tmp/b.txt"}},
                    UriCase{"PercentEncoding",
                            "file:///home/u/My%20File%C3%A4.txt\n",
                            false,
                            {"/home/u/My Fileä.txt"}},
                    UriCase{"CommentsAndOtherSchemesLeftOut",
                            "# from a file manager\r\nhttps://example.com/x\r\nfile:///a\r\n"
                            "sftp://host/b\r\nfile://otherhost/c\r\nfile://localhost/d\r\n",
                            false,
                            {"/a", "/d"}},
                    UriCase{"NothingLocal", "https://example.com/\r\n", false, {}},
                    UriCase{"GnomeCopy",
                            "copy\nfile:///tmp/a%23b\nfile:///tmp/c",
                            true,
                            {"/tmp/a#b", "/tmp/c"}},
                    UriCase{"GnomeCut", "cut\nfile:///x\n", true, {"/x"}},
                    UriCase{"GnomeWithoutAction", "file:///x\n", true, {}}),
    [](const testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });

TEST(FileListTest, WrittenListsReadBack) {
  const QStringList paths = {"/tmp/with space/ä.txt", "/tmp/b#c"};
  EXPECT_EQ(LocalPathsFromUriList(UriListFromPaths(paths)), paths);
  EXPECT_EQ(LocalPathsFromGnomeCopiedFiles(GnomeCopiedFilesFromPaths(paths)), paths);
  // A space is written as %20, and a '#' must also be escaped, since both lists read back to the
  // same paths.
  EXPECT_TRUE(UriListFromPaths(paths).contains("with%20space"));
}

QByteArray Encoded(const QImage& image, const char* format) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return out;
}

// Reads a little-endian 32-bit value. The top byte is widened to quint32 before the shift, so a
// byte of 0x80 or more shifted by 24 stays unsigned.
quint32 Le32(const QByteArray& bytes, int at) {
  return quint8(bytes[at]) | quint8(bytes[at + 1]) << 8 | quint8(bytes[at + 2]) << 16 |
         quint32(quint8(bytes[at + 3])) << 24;
}

TEST(BitmapFileTest, PngBecomesCompleteBmpFile) {
  QImage image(7, 3, QImage::Format_RGB32);
  image.fill(QColor(10, 20, 30));
  image.setPixel(6, 2, qRgb(200, 100, 50));
  const std::optional<QByteArray> bmp = BmpFileFromImageData(Encoded(image, "PNG"));
  ASSERT_TRUE(bmp);
  // 54 bytes is the 14-byte file header plus the 40-byte BITMAPINFOHEADER. Width and height sit at
  // offsets 18 and 22.
  ASSERT_GE(bmp->size(), 54);
  EXPECT_TRUE(bmp->startsWith("BM"));
  EXPECT_EQ(Le32(*bmp, 2), quint32(bmp->size()));  // file size in the file header
  EXPECT_EQ(Le32(*bmp, 14), 40u);                  // BITMAPINFOHEADER
  EXPECT_EQ(Le32(*bmp, 18), 7u);
  EXPECT_EQ(Le32(*bmp, 22), 3u);
  const QImage back = QImage::fromData(*bmp, "BMP");
  // The one odd pixel at the bottom right checks that rows keep their order, since BMP stores them
  // bottom-up.
  EXPECT_EQ(back.pixel(6, 2), qRgb(200, 100, 50));
  EXPECT_EQ(back.pixel(0, 0), qRgb(10, 20, 30));
}

TEST(BitmapFileTest, TransparencyIsFlattenedOntoWhite) {
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgba(0, 0, 0, 0));
  image.setPixel(1, 0, qRgba(255, 0, 0, 255));
  const QImage back = QImage::fromData(*BmpFileFromImageData(Encoded(image, "PNG")), "BMP");
  // A fully transparent black pixel comes back white, not black.
  EXPECT_EQ(back.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(back.pixel(1, 0), qRgb(255, 0, 0));
}

// Windows programs read a clipboard bitmap without alpha, so transparent
// pictures are flattened rather than written as the 32-bit kind.
TEST(BitmapFileTest, ConvertedPicturesAre24Bit) {
  for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
    QImage image(5, 2, format);
    image.fill(qRgba(40, 80, 120, 100));
    const std::optional<QByteArray> bmp = BmpFileFromImageData(Encoded(image, "PNG"));
    ASSERT_TRUE(bmp);
    ASSERT_GE(bmp->size(), 54);
    // Bytes 28 and 29 are the info header's bits-per-pixel field. The fill is semi-transparent, so
    // the ARGB run also checks flattening.
    EXPECT_EQ(quint8((*bmp)[28]) | quint8((*bmp)[29]) << 8, 24) << "format " << format;
  }
}

TEST(BitmapFileTest, BmpIsKeptAndGarbageRefused) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  const QByteArray bmp = Encoded(image, "BMP");
  // Data that is already BMP comes back byte for byte.
  EXPECT_EQ(BmpFileFromImageData(bmp), bmp);
  EXPECT_FALSE(BmpFileFromImageData("not a picture"));
  // A "BM" signature alone is not enough for the data to count as a bitmap.
  EXPECT_FALSE(PngFromBmpFile("BMxx"));
  EXPECT_EQ(QImage::fromData(*PngFromBmpFile(bmp), "PNG").pixel(3, 3), QColor(Qt::blue).rgb());
}

TEST(InternetExplorerTitleTest, RegistryValueTrimmedElseDefault) {
  FakeRegistry registry;
  EXPECT_EQ(InternetExplorerTitle(registry), "Microsoft Internet Explorer");
  const QString key = "Software\\Microsoft\\Internet Explorer\\Main\\";
  registry.WriteString(RegistryRoot::LocalMachine, key, "Window Title", "   ");
  // A value made only of spaces counts as missing, and the default title is returned.
  EXPECT_EQ(InternetExplorerTitle(registry), "Microsoft Internet Explorer");
  registry.WriteString(RegistryRoot::LocalMachine, key, "Window Title", " My Browser ");
  EXPECT_EQ(InternetExplorerTitle(registry), "My Browser");
}

}  // namespace
}  // namespace scrapwell
