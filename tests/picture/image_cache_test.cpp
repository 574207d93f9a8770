/*
 * Tests ImageCache loading bitmap files and metafiles from stored payloads, keeping the loaded
 * bytes so they save back unchanged, naming each picture by its pixel size, and refusing broken
 * payloads by leaving the cache empty. PatternBmp builds a 24-bit bitmap file by hand from the
 * Pattern colours, so decoded pixels can be checked against Pattern at any point. Fixture pictures
 * are read from the folder named by SCRAPWELL_FIXTURES. The bad-payload cases first load a good
 * bitmap, so they also show that a failed load clears what was there.
 */
#include "picture/image_cache.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "picture/bmp_file.h"
#include "picture/metafile.h"

namespace scrapwell {
namespace {

// An unset variable or a missing file gives an empty array rather than an error.
QByteArray ReadFixture(const QString& name) {
  QFile file(qEnvironmentVariable("SCRAPWELL_FIXTURES") + "/picture/" + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each channel wraps at 256, so rows and columns past 255 repeat the pattern.
QRgb Pattern(int x, int y) { return qRgb(x % 256, y % 256, (x + y) % 256); }

// A 24-bit bottom-up bitmap file written the way Windows writes one, without
// our own encoder.
QByteArray PatternBmp(int width, int height) {
  // Rows are padded to a multiple of 4 bytes: width 640 gives 1920, width 7 gives 21 rounded up to
  // 24.
  const int row_size = (width * 3 + 3) & ~3;
  // 54 bytes are the 14-byte file header plus the 40-byte info header that follows it.
  QByteArray bmp(54 + row_size * height, '\0');
  char* out = bmp.data();
  out[0] = 'B';
  out[1] = 'M';
  qToLittleEndian<quint32>(quint32(bmp.size()), out + 2);
  // Pixel data offset, then info header size, width, height, one plane, 24 bits per pixel and the
  // pixel data size.
  qToLittleEndian<quint32>(54, out + 10);
  qToLittleEndian<quint32>(40, out + 14);
  qToLittleEndian<qint32>(width, out + 18);
  qToLittleEndian<qint32>(height, out + 22);
  qToLittleEndian<quint16>(1, out + 26);
  qToLittleEndian<quint16>(24, out + 28);
  qToLittleEndian<quint32>(quint32(row_size * height), out + 34);
  for (int y = 0; y < height; ++y) {
    // A positive height means bottom-up rows, so picture row y goes to stored row height - 1 - y.
    char* row = out + 54 + (height - 1 - y) * row_size;
    for (int x = 0; x < width; ++x) {
      const QRgb rgb = Pattern(x, y);
      // Each pixel is stored as blue, green, red.
      row[3 * x] = char(qBlue(rgb));
      row[3 * x + 1] = char(qGreen(rgb));
      row[3 * x + 2] = char(qRed(rgb));
    }
  }
  return bmp;
}

TEST(ImageCacheTest, BitmapFileRoundTripsByteIdenticalAndIsNamedBySize) {
  const QByteArray bmp = PatternBmp(640, 480);
  ImageCache cache;
  // The type name is still recognised with spaces around it.
  ASSERT_TRUE(cache.LoadPayload(bmp, " Bitmap "));
  EXPECT_EQ(cache.kind(), ImageCache::Kind::kBitmap);
  EXPECT_EQ(cache.Name(), "Image 640 x 480");
  // Saving gives back the loaded bytes themselves, not a new encoding.
  EXPECT_EQ(cache.SaveBitmap(), bmp);
  EXPECT_EQ(cache.Payload(), bmp);
  EXPECT_TRUE(cache.SaveMetafile().isEmpty());
  for (const QPoint at : {QPoint(0, 0), QPoint(639, 0), QPoint(0, 479), QPoint(321, 123)}) {
    EXPECT_EQ(cache.image().pixel(at), Pattern(at.x(), at.y()));
  }
}

TEST(ImageCacheTest, PalettedBitmapIsDecoded) {
  ImageCache cache;
  ASSERT_TRUE(cache.LoadBitmap(ReadFixture("palette8.bmp")));
  EXPECT_EQ(cache.Name(), "Image 4 x 2");
  EXPECT_EQ(cache.image().pixel(0, 0), qRgb(0, 0, 255));  // top row is stored last
  EXPECT_EQ(cache.image().pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(cache.image().pixel(1, 1), qRgb(255, 0, 0));
}

TEST(ImageCacheTest, PictureFromElsewhereIsStoredAsABitmapFile) {
  for (const bool alpha : {false, true}) {
    QImage picture(7, 3, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 7; ++x)
        picture.setPixel(x, y, qRgba(x * 30, y * 80, 9, alpha ? 128 : 255));
    }
    ImageCache cache;
    cache.SetBitmap(picture);
    const QByteArray bmp = cache.SaveBitmap();
    ASSERT_TRUE(bmp.startsWith("BM"));
    // Offset 28 is the bit count: 32 when the picture has alpha, 24 when it does not.
    EXPECT_EQ(qFromLittleEndian<quint16>(bmp.constData() + 28), alpha ? 32 : 24);
    ImageCache reader;
    ASSERT_TRUE(reader.LoadBitmap(bmp));
    EXPECT_EQ(reader.Name(), "Image 7 x 3");
    // Only the colour channels are compared, with alpha masked off.
    EXPECT_EQ(reader.image().pixel(6, 2) & 0xffffff, picture.pixel(6, 2) & 0xffffff);
  }
}

TEST(ImageCacheTest, EnhancedMetafileRendersAndKeepsItsBytes) {
  const QByteArray emf = ReadFixture("drawing.emf");
  ASSERT_EQ(DetectMetafile(emf), MetafileKind::kEnhanced);
  ImageCache cache;
  ASSERT_TRUE(cache.LoadPayload(emf, "Metafile"));
  EXPECT_EQ(cache.kind(), ImageCache::Kind::kMetafile);
  EXPECT_EQ(cache.Name(), "Image 100 x 50");
  EXPECT_EQ(cache.SaveMetafile(), emf);
  EXPECT_EQ(cache.Payload(), emf);
  const QImage& image = cache.image();
  ASSERT_EQ(image.size(), QSize(100, 50));
  EXPECT_EQ(image.pixel(30, 25), qRgb(255, 0, 0));     // the rectangle
  EXPECT_EQ(image.pixel(78, 25), qRgb(0, 255, 0));     // the ellipse over it
  EXPECT_EQ(image.pixel(2, 48), qRgb(255, 255, 255));  // background
  EXPECT_TRUE(cache.SaveBitmap().startsWith("BM"));
}

TEST(ImageCacheTest, PlaceableWindowsMetafileRenders) {
  const QByteArray wmf = ReadFixture("drawing.wmf");
  ASSERT_EQ(DetectMetafile(wmf), MetafileKind::kPlaceableWindows);
  ImageCache cache;
  ASSERT_TRUE(cache.LoadMetafile(wmf));
  EXPECT_EQ(cache.Name(), "Image 96 x 48");
  EXPECT_EQ(cache.SaveMetafile(), wmf);
  EXPECT_EQ(cache.image().pixel(48, 24), qRgb(0, 0, 255));
  EXPECT_EQ(cache.image().pixel(92, 44), qRgb(255, 255, 255));
  bool text_drawn = false;  // "Hi!" above the rectangle
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) text_drawn |= cache.image().pixel(x, y) != qRgb(255, 255, 255);
  }
  EXPECT_TRUE(text_drawn);
}

TEST(ImageCacheTest, PayloadsThatCannotBeLoadedReportFailureAndLeaveItEmpty) {
  const QByteArray bmp = PatternBmp(8, 8);
  QByteArray huge = bmp;
  qToLittleEndian<qint32>(1 << 30, huge.data() + 18);
  QByteArray zero_width = bmp;
  qToLittleEndian<qint32>(0, zero_width.data() + 18);
  const QByteArray emf = ReadFixture("drawing.emf");
  QByteArray broken_chain = emf;
  // Breaks the metafile's record chain by writing a huge value at byte 92.
  qToLittleEndian<quint32>(0xFFFFFF00, broken_chain.data() + 88 + 4);
  const QByteArray wmf = ReadFixture("drawing.wmf");

  struct BadCase {
    const char* name;
    QByteArray bytes;
    const char* type;
  };
  const BadCase cases[] = {
      {"empty", QByteArray(), "Bitmap"},
      {"text", "not a picture at all", "Bitmap"},
      {"header only", bmp.left(20), "Bitmap"},
      {"cut pixels", bmp.left(60), "Bitmap"},
      {"huge width", huge, "Bitmap"},
      {"zero width", zero_width, "Bitmap"},
      {"metafile as bitmap", emf, "Bitmap"},
      {"cut metafile", emf.left(100), "Metafile"},
      {"broken record chain", broken_chain, "Metafile"},
      {"placeable header only", wmf.left(22), "Metafile"},
      {"bitmap as metafile", bmp, "Metafile"},
      {"unknown type", bmp, "Text"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ImageCache cache;
    // Each case starts from a loaded bitmap, so the checks show that a failed load also clears the
    // earlier picture.
    ASSERT_TRUE(cache.LoadBitmap(bmp));
    EXPECT_FALSE(cache.LoadPayload(c.bytes, c.type));
    EXPECT_TRUE(cache.IsEmpty());
    EXPECT_EQ(cache.Width(), 0);
    EXPECT_TRUE(cache.Payload().isEmpty());
  }
}

TEST(ImageCacheTest, SavesJpeg) {
  ImageCache cache;
  ASSERT_TRUE(cache.LoadBitmap(PatternBmp(64, 32)));
  QTemporaryDir dir;
  const QString path = dir.filePath("clip.jpg");
  // 95 is the JPEG quality.
  ASSERT_TRUE(cache.SaveJpeg(path, 95));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray jpeg = file.readAll();
  EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(jpeg, "JPEG"));
  EXPECT_EQ(decoded.size(), QSize(64, 32));
  const QRgb expected = Pattern(40, 20);
  const QRgb got = decoded.pixel(40, 20);
  // JPEG is lossy, so channels only have to come within 12 of the pattern.
  EXPECT_NEAR(qRed(got), qRed(expected), 12);
  EXPECT_NEAR(qGreen(got), qGreen(expected), 12);
  // An empty cache, and a path in a folder that does not exist, both fail to save.
  EXPECT_FALSE(ImageCache().SaveJpeg(dir.filePath("empty.jpg")));
  EXPECT_FALSE(cache.SaveJpeg(dir.filePath("missing/folder/clip.jpg")));
}

}  // namespace
}  // namespace scrapwell
