// The decoding of stored text payloads in every form (RTF, byte-order marks,
// 8-bit text) into the rich-text buffer and into plain text.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "richtext/edit_cache.h"
#include "richtext/text_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureGuiApplication();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  scrapwell::PayloadPlainText(bytes);
  scrapwell::EditCache cache;
  cache.Load(bytes);
  cache.StreamOut();
  return 0;
}
