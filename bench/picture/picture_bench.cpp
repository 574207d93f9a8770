// Loading a full-HD screenshot bitmap into the picture holder, and storing it.
// Run: build/release/bench/picture/bench_picture
#include <benchmark/benchmark.h>

#include "../richtext/gui_bench_main.h"
#include "picture/bmp_file.h"
#include "picture/image_cache.h"

namespace {

// Builds a 1920x1080 test picture whose pixel colours follow x and y, so the rows differ from one
// another, and returns it encoded as a BMP byte array.
QByteArray FullHdBmp() {
  QImage image(1920, 1080, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = qRgb(x & 0xff, y & 0xff, (x ^ y) & 0xff);
  }
  return scrapwell::EncodeBmp(image);
}

void BM_LoadBitmap1920x1080(benchmark::State& state) {
  const QByteArray bmp = FullHdBmp();
  for (auto _ : state) {
    // A fresh cache each iteration, so each load starts from an empty holder and does not reuse
    // the one before.
    scrapwell::ImageCache cache;
    benchmark::DoNotOptimize(cache.LoadBitmap(bmp));
  }
  state.SetBytesProcessed(state.iterations() * bmp.size());
}
BENCHMARK(BM_LoadBitmap1920x1080)->Unit(benchmark::kMillisecond);

void BM_EncodeBitmap1920x1080(benchmark::State& state) {
  scrapwell::ImageCache source;
  source.LoadBitmap(FullHdBmp());
  // The image is taken once, from a decoded bitmap, outside the loop; only setting it and encoding
  // it again are timed below.
  const QImage image = source.image();
  for (auto _ : state) {
    scrapwell::ImageCache cache;
    cache.SetBitmap(image);
    benchmark::DoNotOptimize(cache.SaveBitmap().size());
  }
}
BENCHMARK(BM_EncodeBitmap1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace

SCRAPWELL_GUI_BENCHMARK_MAIN();
