// Replays the inputs kept for the fuzz targets (hostile hand-made ones and
// every crasher found) through the same calls the targets make.
#include <gtest/gtest.h>

#include "richtext/edit_cache.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "richtext/text_payload.h"
#include "support/fuzz_inputs.h"

namespace scrapwell {
namespace {

TEST(RichTextFuzzRegressionTest, RtfReaderAgreesWithItselfOnHostileInput) {
  const QList<QByteArray> inputs = FuzzInputs("fuzz_rtf_reader");
  ASSERT_FALSE(inputs.isEmpty());
  for (const QByteArray& input : inputs) {
    const QByteArray rtf = "{\\rtf1 " + input;
    SCOPED_TRACE(input.left(40).toStdString());
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(rtf, document));
    const QString read = DocumentPlainText(document);
    EXPECT_EQ(RtfPlainText(rtf), read);
    QTextDocument copy;
    ASSERT_TRUE(ReadRtf(WriteRtf(document), copy));
    EXPECT_EQ(DocumentPlainText(copy), read);
  }
}

TEST(RichTextFuzzRegressionTest, TextPayloadsDecodeTheSameBothWays) {
  const QList<QByteArray> inputs = FuzzInputs("fuzz_text_payload");
  ASSERT_FALSE(inputs.isEmpty());
  for (const QByteArray& input : inputs) {
    SCOPED_TRACE(input.toHex().toStdString());
    EditCache cache;
    cache.Load(input);
    EXPECT_EQ(cache.PlainText(), PayloadPlainText(input));
  }
}

}  // namespace
}  // namespace scrapwell
