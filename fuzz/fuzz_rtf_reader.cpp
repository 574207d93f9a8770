// The RTF reader on arbitrary bytes: the document reader and the fast
// plain-text extraction must agree on the text, and the writer's output of
// whatever was read must read back to the same text.
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"
#include "richtext/edit_cache.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureGuiApplication();
  QByteArray bytes("{\\rtf1 ");
  bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
  const QString fast = scrapwell::RtfPlainText(bytes);
  QTextDocument document;
  scrapwell::ReadRtf(bytes, document);
  const QString read = scrapwell::DocumentPlainText(document);
  QTextDocument copy;
  scrapwell::ReadRtf(scrapwell::WriteRtf(document), copy);
  const QString reread = scrapwell::DocumentPlainText(copy);
  if (fast != read || read != reread) {
    std::fprintf(stderr, "texts differ:\nfast   %s\nread   %s\nreread %s\n", qPrintable(fast),
                 qPrintable(read), qPrintable(reread));
    std::abort();
  }
  return 0;
}
