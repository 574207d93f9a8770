// The bitmap-file loader of the picture holder on arbitrary bytes, and the
// encoder on whatever it decoded.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "picture/image_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EnsureGuiApplication();
  QByteArray bytes("BM");
  bytes.append(reinterpret_cast<const char*>(data), qsizetype(size));
  scrapwell::ImageCache cache;
  if (cache.LoadBitmap(bytes)) {
    cache.SetBitmap(cache.image());
    cache.SaveBitmap();
  }
  return 0;
}
