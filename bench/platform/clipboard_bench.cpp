// Clipboard read latency on X11: from a new clipboard owner to the bytes in
// the handler's hands (notification, TARGETS, the data with INCR where it is
// large, delivery to the GUI thread, and for pictures the PNG → BMP turn).
// An owner (clipboard_owner --burst --after-fetch) takes the clipboard again
// as soon as its data was fetched, so each iteration is one whole cycle.
// Run: build/release/bench/platform/bench_clipboard (starts its own Xvfb).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

#include "e2e/desktop_session.h"
#include "platform/x11/x11_clipboard.h"
#include "platform/x11/x11_clipboard_monitor.h"

using namespace scrapwell;

namespace {

QString display_name;

QByteArray Text(qsizetype size) {
  QByteArray text;
  while (text.size() < size) text += "The quick brown fox jumps over the lazy dog. ";
  return text.left(size);
}

QByteArray Png1080p() {
  // A photo-like picture: a gradient with noise, so PNG cannot shrink it to
  // nothing.
  QImage image(1920, 1080, QImage::Format_RGB32);
  QRandomGenerator random(42);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int noise = random.bounded(24);
      line[x] = qRgb((x * 255 / 1920 + noise) & 255, (y * 255 / 1080 + noise) & 255, noise * 8);
    }
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

void ReadLatency(benchmark::State& state, const QByteArray& target, const QByteArray& payload) {
  QTemporaryDir folder;
  QFile file(folder.filePath("payload"));
  file.open(QIODevice::WriteOnly);
  file.write(payload);
  file.close();

  X11ClipboardMonitor monitor(display_name,
                              {std::chrono::milliseconds(5000), std::chrono::milliseconds(20000)});
  X11Clipboard clipboard(&monitor);
  int changes = 0;
  qint64 bytes_in_hand = 0;
  const bool picture = target.startsWith("image/");
  const bool files = target == "text/uri-list";
  QObject::connect(&monitor, &ClipboardMonitor::clipboardUpdate, [&] {
    clipboard.Open();
    if (picture) {
      bytes_in_hand = clipboard.ReadBitmap().value_or(QByteArray()).size();
    } else if (files) {
      // As the capture asks: is there a list, then the list.
      if (clipboard.IsFormatAvailable(ClipboardFormat::FileDropList)) {
        bytes_in_hand = clipboard.ReadFileDropList().value_or(QStringList()).size();
      }
    } else {
      bytes_in_hand = clipboard.ReadUnicodeText().value_or(QString()).size();
    }
    clipboard.Close();
    ++changes;
  });
  if (!monitor.AddClipboardFormatListener()) {
    state.SkipWithError("no X display with XFixes");
    return;
  }
  QProcess owner;
  owner.start(CLIPBOARD_OWNER_TOOL,
              {"--burst", QString::number(state.max_iterations + 1), "--after-fetch", "--timeout",
               "300", QString::fromLatin1(target) + "=@" + file.fileName()});
  auto wait_for = [&](int count) {
    QElapsedTimer timer;
    timer.start();
    while (changes < count && timer.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return changes >= count;
  };
  // The first change pays for starting the owner; it is not timed.
  if (!wait_for(1)) {
    state.SkipWithError("the owner's first change never came");
    return;
  }
  // The owner does not wait for the handler, only for the fetch: count the
  // changes instead of waiting for "one more".
  int expected = 1;
  for (auto _ : state) {
    if (!wait_for(++expected)) {
      state.SkipWithError("a change never came");
      break;
    }
    if (bytes_in_hand == 0) {
      state.SkipWithError("a change came without its data");
      break;
    }
  }
  state.counters["offered_bytes"] = payload.size();
  state.counters["bytes_in_hand"] = static_cast<double>(bytes_in_hand);
  owner.kill();
  owner.waitForFinished(2000);
}

void BM_ReadText1K(benchmark::State& state) { ReadLatency(state, "UTF8_STRING", Text(1024)); }
void BM_ReadText1M(benchmark::State& state) {
  ReadLatency(state, "UTF8_STRING", Text(1024 * 1024));
}
// A file manager's copy of 100,000 files; bytes_in_hand counts the paths.
void BM_ReadFileList100000(benchmark::State& state) {
  QByteArray list;
  for (int i = 0; i < 100000; ++i) {
    list += "file:///home/user/Pictures/holiday%202023/IMG_" + QByteArray::number(100000 + i) +
            ".jpg\r\n";
  }
  ReadLatency(state, "text/uri-list", list);
}
void BM_ReadPng1920x1080(benchmark::State& state) {
  static const QByteArray png = Png1080p();
  ReadLatency(state, "image/png", png);
}

BENCHMARK(BM_ReadText1K)->Iterations(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadText1M)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadFileList100000)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPng1920x1080)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  e2e::DesktopSession desktop;
  if (!desktop.Start()) {
    std::fprintf(stderr, "%s\n", qPrintable(desktop.error()));
    return 1;
  }
  display_name = desktop.display();
  qputenv("DISPLAY", display_name.toLocal8Bit());  // for the owner tool
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
