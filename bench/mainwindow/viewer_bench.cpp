// Showing a clip in the viewer after a row click: a 1 KB text (an ordinary
// copy, shown after each capture), a 1 MB rich-text clip in
// the editor (with live spelling on, as by default), a text clip of 64 MB (a
// copy at the clipboard ceiling, shown by its beginning) and a 1920 x 1080
// picture in the image view, until the window has painted and is free again.
// Also the whole of a 10 MB text clip, read in the background after its
// beginning: the time until it is in the editor, and the longest the window
// was kept from its events meanwhile (worst_gap_ms).
// Run: build/release/bench/mainwindow/bench_viewer
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include "../widgets_bench_main.h"
#include "clip_payloads.h"
#include "clips/clip_session.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "picture/image_cache.h"
#include "platform/fake/fake_registry.h"
#include "richtext/edit_cache.h"
#include "richtext/rtf_writer.h"
#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

using bench::FullHdBitmap;
using bench::MegabyteRtf;
using bench::TextPayload;

// The main window on a fresh data folder with the two clips and a small one
// to show between rounds, so every round loads its clip anew.
struct ViewerWindow {
  ViewerWindow() {
    StartupServices services;
    services.resolve_data_folder = [this] { return folder.path(); };
    services.registry = &registry;
    window.FormCreate(services);
    ClipRecord record;
    record.category_id = 1;
    record.name = "clip";
    record.type = kClipTypeRtf;
    rich_id = InsertClip(*window.store(), record, MegabyteRtf());
    record.type = kClipTypeBitmap;
    picture_id = InsertClip(*window.store(), record, FullHdBitmap());
    record.type = kClipTypeText;
    huge_id = InsertClip(*window.store(), record, TextPayload(64 << 20));
    large_id = InsertClip(*window.store(), record, TextPayload(10 << 20));
    copy_id = InsertClip(*window.store(), record, TextPayload(1024));
    record.type = kClipTypeText;
    small_id = InsertClip(*window.store(), record, "small");
    window.resize(1024, 768);
    window.show();
    QApplication::processEvents();
  }
  QTemporaryDir folder;
  FakeRegistry registry;
  ClipSession session;
  TfrmMain window{session};
  qint64 rich_id = 0;
  qint64 picture_id = 0;
  qint64 huge_id = 0;
  qint64 large_id = 0;
  qint64 copy_id = 0;
  qint64 small_id = 0;
};

ViewerWindow& Window() {
  static ViewerWindow* window = new ViewerWindow;
  return *window;
}

void ShowClip(benchmark::State& state, qint64 ViewerWindow::*clip) {
  ViewerWindow& window = Window();
  for (auto _ : state) {
    state.PauseTiming();
    window.window.viewer().ShowClip(window.small_id);
    QApplication::processEvents();
    state.ResumeTiming();
    window.window.viewer().ShowClip(window.*clip);
    // Layout, painting and the deferred spelling of the paragraphs on screen run here.
    QApplication::processEvents();
  }
}

void BM_ShowRichTextClipOf1MB(benchmark::State& state) { ShowClip(state, &ViewerWindow::rich_id); }
BENCHMARK(BM_ShowRichTextClipOf1MB)->Unit(benchmark::kMillisecond)->Iterations(10);

// What a capture of an ordinary copy shows.
void BM_ShowTextClipOf1KB(benchmark::State& state) { ShowClip(state, &ViewerWindow::copy_id); }
BENCHMARK(BM_ShowTextClipOf1KB)->Unit(benchmark::kMicrosecond)->Iterations(300);

void BM_ShowTextClipOf64MB(benchmark::State& state) { ShowClip(state, &ViewerWindow::huge_id); }
BENCHMARK(BM_ShowTextClipOf64MB)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ShowWholeTextClipOf10MB(benchmark::State& state) {
  ViewerWindow& window = Window();
  ClipViewer& viewer = window.window.viewer();
  qint64 worst_gap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    viewer.ShowClip(window.small_id);
    QApplication::processEvents();
    viewer.ShowClip(window.large_id);
    QApplication::processEvents();
    state.ResumeTiming();
    viewer.ShowWholeClip();
    QElapsedTimer gap;
    while (viewer.shown_in_part()) {
      gap.start();
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      worst_gap = std::max(worst_gap, gap.elapsed());
    }
    // The editor's first layout and painting of the whole.
    gap.start();
    QApplication::processEvents();
    worst_gap = std::max(worst_gap, gap.elapsed());
  }
  state.counters["worst_gap_ms"] = double(worst_gap);
}
BENCHMARK(BM_ShowWholeTextClipOf10MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShowFullHdPictureClip(benchmark::State& state) {
  ShowClip(state, &ViewerWindow::picture_id);
}
BENCHMARK(BM_ShowFullHdPictureClip)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace scrapwell

int main(int argc, char** argv) { return scrapwell::RunWidgetBenchmarks(argc, argv); }
