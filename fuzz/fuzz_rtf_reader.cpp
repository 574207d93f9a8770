// The RTF reader on arbitrary bytes: both the document reader and the fast
// plain-text extraction, and the writer on whatever the reader built.
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureGuiApplication();
  QByteArray bytes("{\\rtf1 ");
  bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
  scrapwell::RtfPlainText(bytes);
  QTextDocument document;
  scrapwell::ReadRtf(bytes, document);
  QTextDocument copy;
  scrapwell::ReadRtf(scrapwell::WriteRtf(document), copy);
  return 0;
}
