// The enhanced metafile header's own offsets (the description, the pixel
// format) are checked before the converter, which follows them blindly,
// sees the bytes.
#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

#include "picture/image_cache.h"
#include "picture/metafile.h"

namespace scrapwell {
namespace {

// EMR_HEADER fields, as offsets from the start of the file.
constexpr int kSize = 4;
constexpr int kBytes = 48;
constexpr int kDescriptionLength = 60;  // UTF-16 characters
constexpr int kDescriptionOffset = 64;
constexpr int kPixelFormatSize = 88;
constexpr int kPixelFormatOffset = 92;
constexpr int kFixedHeaderSize = 88;
constexpr int kFullHeaderSize = 108;  // with both header extensions
constexpr int kPixelFormatDescriptorSize = 40;

QByteArray ReadFixture(const QString& name) {
  QFile file(qEnvironmentVariable("SCRAPWELL_FIXTURES") + "/picture/" + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Put(QByteArray& bytes, int offset, quint32 value) {
  qToLittleEndian<quint32>(value, bytes.data() + offset);
}

// drawing.emf with the header a recorder of an OpenGL picture writes: both
// header extensions, a pixel format descriptor at 108, then the description
// (the application and the title, each ended by a zero character).
QByteArray EmfWithFullHeader(const QString& application, const QString& title) {
  const QByteArray drawing = ReadFixture("drawing.emf");
  if (drawing.size() < kFixedHeaderSize) return QByteArray();
  const QString text = application + QChar(0) + title + QChar(0);
  QByteArray description(text.size() * 2, '\0');
  for (int i = 0; i < text.size(); ++i) {
    qToLittleEndian<quint16>(text[i].unicode(), description.data() + 2 * i);
  }
  while (description.size() % 4 != 0) description.append('\0');
  QByteArray pixel_format(kPixelFormatDescriptorSize, '\0');
  qToLittleEndian<quint16>(kPixelFormatDescriptorSize, pixel_format.data());  // nSize
  qToLittleEndian<quint16>(1, pixel_format.data() + 2);                       // nVersion

  QByteArray header = drawing.left(kFixedHeaderSize);
  header.append(kFullHeaderSize - kFixedHeaderSize, '\0');
  const int description_offset = kFullHeaderSize + kPixelFormatDescriptorSize;
  header += pixel_format + description;
  Put(header, kSize, quint32(header.size()));
  Put(header, kBytes, quint32(header.size() + drawing.size() - kFixedHeaderSize));
  Put(header, kDescriptionLength, quint32(text.size()));
  Put(header, kDescriptionOffset, quint32(description_offset));
  Put(header, kPixelFormatSize, kPixelFormatDescriptorSize);
  Put(header, kPixelFormatOffset, kFullHeaderSize);
  return header + drawing.mid(kFixedHeaderSize);
}

TEST(MetafileHeaderTest, DescriptionAndPixelFormatInsideTheHeaderAreDrawnAsWithout) {
  const QImage plain = RenderMetafile(ReadFixture("drawing.emf"));
  ASSERT_FALSE(plain.isNull());
  // A long application name: the converter, left alone, reads a second
  // string of the whole description's length after the first, here further
  // than the records that follow the header.
  for (const QString& application : {QString("Scrapwell"), QString(90, QChar('A'))}) {
    SCOPED_TRACE(application.toStdString());
    const QByteArray emf = EmfWithFullHeader(application, "Test");
    ASSERT_EQ(DetectMetafile(emf), MetafileKind::kEnhanced);
    ImageCache cache;
    ASSERT_TRUE(cache.LoadMetafile(emf));
    EXPECT_EQ(cache.image(), plain);
    EXPECT_EQ(cache.Payload(), emf);
  }
}

TEST(MetafileHeaderTest, OffsetsLeadingOutOfTheHeaderAreRefused) {
  const QByteArray valid = EmfWithFullHeader("Scrapwell", "Test");
  ASSERT_EQ(DetectMetafile(valid), MetafileKind::kEnhanced);
  const quint32 header_size = qFromLittleEndian<quint32>(valid.constData() + kSize);
  const quint32 description_offset = kFullHeaderSize + kPixelFormatDescriptorSize;
  struct Field {
    int offset;
    quint32 value;
  };
  struct Case {
    const char* name;
    QList<Field> fields;
  };
  const Case cases[] = {
      {"description past the end of the file", {{kDescriptionOffset, 0xFFFFFF00}}},
      // The converter reads up to a zero character when the length is 0.
      {"empty description at the end of the file",
       {{kDescriptionOffset, quint32(valid.size())}, {kDescriptionLength, 0}}},
      {"description longer than the file", {{kDescriptionLength, 0x40000000}}},
      // 148 + 2 * 0x7FFFFFC0 is 0x100000014: 0x14 once cut to 32 bits.
      {"description end wraps at 32 bits", {{kDescriptionLength, 0x7FFFFFC0}}},
      {"description running into the records",
       {{kDescriptionLength, (header_size - description_offset) / 2 + 1}}},
      {"description over the header's fields", {{kDescriptionOffset, 40}}},
      {"description length without an offset", {{kDescriptionOffset, 0}}},
      {"pixel format past the end of the file", {{kPixelFormatOffset, 0xFFFFFFF0}}},
      // 108 + 0xFFFFFFA0 is 0x10000000C: 0xC once cut to 32 bits.
      {"pixel format end wraps at 32 bits", {{kPixelFormatSize, 0xFFFFFFA0}}},
      {"pixel format running into the records", {{kPixelFormatOffset, header_size - 20}}},
      {"pixel format over the header's fields", {{kPixelFormatOffset, 60}}},
      {"pixel format shorter than a descriptor", {{kPixelFormatSize, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray emf = valid;
    for (const Field& field : c.fields) Put(emf, field.offset, field.value);
    EXPECT_EQ(DetectMetafile(emf), MetafileKind::kNone);
    EXPECT_TRUE(MetafilePixelSize(emf).isEmpty());
    ImageCache cache;
    EXPECT_FALSE(cache.LoadMetafile(emf));
    EXPECT_TRUE(cache.IsEmpty());
  }
}

}  // namespace
}  // namespace scrapwell
