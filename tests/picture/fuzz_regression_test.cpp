// Replays the inputs kept for the picture fuzz targets (hostile hand-made
// ones and every crasher found) through the same calls the targets make.
#include <gtest/gtest.h>

#include "picture/image_cache.h"
#include "support/fuzz_inputs.h"

namespace scrapwell {
namespace {

// Whatever loads is a whole picture whose bytes come back unchanged.
void ExpectConsistent(const ImageCache& cache, const QByteArray& bytes) {
  EXPECT_FALSE(cache.image().isNull());
  EXPECT_GT(cache.Width(), 0);
  EXPECT_GT(cache.Height(), 0);
  EXPECT_EQ(cache.Payload(), bytes);
}

TEST(PictureFuzzRegressionTest, HostileBitmapFilesAreRefused) {
  const QList<QByteArray> inputs = FuzzInputs("fuzz_bmp_loader");
  ASSERT_FALSE(inputs.isEmpty());
  for (const QByteArray& input : inputs) {
    const QByteArray bmp = "BM" + input;
    SCOPED_TRACE(bmp.toHex().left(80).toStdString());
    ImageCache cache;
    EXPECT_FALSE(cache.LoadBitmap(bmp));
    EXPECT_TRUE(cache.IsEmpty());
  }
}

TEST(PictureFuzzRegressionTest, HostileMetafilesLoadSafelyOrNotAtAll) {
  const QList<QByteArray> inputs = FuzzInputs("fuzz_metafile_loader");
  ASSERT_FALSE(inputs.isEmpty());
  for (const QByteArray& input : inputs) {
    SCOPED_TRACE(input.toHex().left(80).toStdString());
    ImageCache cache;
    if (cache.LoadMetafile(input)) {
      ExpectConsistent(cache, input);
      EXPECT_LE(cache.image().width(), 4096);
      EXPECT_LE(cache.image().height(), 4096);
    } else {
      EXPECT_TRUE(cache.IsEmpty());
    }
  }
}

}  // namespace
}  // namespace scrapwell
