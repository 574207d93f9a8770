// The metafile loader of the picture holder (enhanced metafiles and
// placeable Windows metafiles) on arbitrary bytes, rendering included.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "picture/image_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureGuiApplication();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  scrapwell::ImageCache cache;
  cache.LoadMetafile(bytes);
  return 0;
}
