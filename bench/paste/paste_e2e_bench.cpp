// Clips back into another program, in the real program under Xvfb + openbox
// with sink_window as that program:
//   BM_HotkeyPaste       a clip's hotkey (action "paste") pressed with
//                        xdotool until its text is in the sink; 20 presses,
//                        median_ms and worst_ms; aim: median 150 ms.
//   BM_HotkeyType200     the same with action "type" and a clip of 200
//                        characters; aim: 2 s.
//   BM_RegisterClipHotkeys  the registry rebuilt from 255 clips with
//                        hotkeys on the X server (in process); aim: 100 ms.
// Run: build/release/bench/paste/bench_paste_e2e
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#include "../core_bench_main.h"
#include "e2e/desktop_session.h"
#include "paste/hotkey_registry.h"
#include "platform/x11/x11_hotkey_service.h"
#include "platform/x11_sink.h"
#include "store/clip_store.h"

namespace {

using scrapwell::e2e::DesktopSession;
using scrapwell::test::SinkWindow;

class Desktop {
 public:
  bool Start() {
    if (!session_.Start()) return false;
    session_.ShowThisProcessWindowsHere();
    return true;
  }
  ~Desktop() { StopProgram(); }

  bool StartProgram() {
    program_ = session_.StartProgram();
    return session_.WaitForMainWindow();
  }
  void StopProgram() { DesktopSession::EndProgram(program_.get()); }
  // The program with `text` under Ctrl+Alt+K (`action`), and the sink in
  // front.
  bool Prepare(const QString& text, int action) {
    if (!session_.MakeStore()) return false;
    session_.AddTextClip(text, "1K", action);
    if (!StartProgram()) return false;
    sink_ = std::make_unique<SinkWindow>("Sink - Editor");
    const QString id = QString::number(sink_->id());
    session_.Run("xdotool", {"windowactivate", "--sync", id});
    return DesktopSession::WaitFor(
        [&] { return session_.Run("xdotool", {"getactivewindow"}).trimmed() == id; });
  }
  // Seconds from the press until the sink holds `expected` characters more.
  double PressAndWait(qsizetype expected) {
    const qsizetype before = sink_->Text().size();
    QElapsedTimer timer;
    timer.start();
    session_.Run("xdotool", {"key", "ctrl+alt+k"});
    while (sink_->Text().size() < before + expected) {
      if (timer.elapsed() > 20000) return -1;
      QThread::usleep(500);
    }
    return timer.nsecsElapsed() / 1e9;
  }
  DesktopSession& session() { return session_; }

 private:
  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
  std::unique_ptr<SinkWindow> sink_;
};

void RunPresses(benchmark::State& state, const QString& text, int action) {
  Desktop desktop;
  if (!desktop.Start() || !desktop.Prepare(text, action)) {
    state.SkipWithError("the desktop, the program or the sink did not start");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    const double seconds = desktop.PressAndWait(text.size());
    if (seconds < 0) {
      state.SkipWithError("the text did not arrive");
      return;
    }
    times.push_back(seconds);
    state.SetIterationTime(seconds);
    // Let go of the keys before the next press.
    QThread::msleep(100);
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2] * 1000;
  state.counters["worst_ms"] = times.back() * 1000;
}

void BM_HotkeyPaste(benchmark::State& state) { RunPresses(state, "pasted by its hotkey", 1); }
BENCHMARK(BM_HotkeyPaste)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_HotkeyType200(benchmark::State& state) {
  const QString sentence = "Typed, Key By Key: 42 (ok)! ";
  RunPresses(state, sentence.repeated(8).left(200), 2);
}
BENCHMARK(BM_HotkeyType200)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RegisterClipHotkeys(benchmark::State& state) {
  DesktopSession session;
  if (!session.Start()) {
    state.SkipWithError("no desktop");
    return;
  }
  QTemporaryDir dir;
  scrapwell::ClipStore store(dir.filePath("scrapwell.db3"));
  store.ExecSQL("CREATE TABLE CLIPDATA (CatID INTEGER, HotkeyChars TEXT, HotkeyAction INTEGER)");
  // Every modifier code with every letter and digit, then the function keys:
  // 228 different combinations; the rest repeat values (and are refused).
  const QString keys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  QStringList values;
  for (const QChar code : QString("123456")) {
    for (const QChar key : keys) values.append(QString(code) + key);
  }
  for (int f = 1; f <= 12; ++f) values.append(QString("F%1").arg(f));
  for (int i = 0; values.size() < 255; ++i) values.append(values[i]);
  for (const QString& value : values) {
    store.ExecSQL("INSERT INTO CLIPDATA (CatID, HotkeyChars, HotkeyAction) VALUES (1, ?, 1)",
                  {value});
  }
  scrapwell::X11HotkeyService service(session.display());
  if (!service.connected()) {
    state.SkipWithError("no X connection");
    return;
  }
  scrapwell::HotkeyRegistry registry(service);
  int refused = 0;
  for (auto _ : state) refused = int(registry.RegisterClipHotkeys(store).size());
  state.counters["clips"] = double(registry.clip_hotkeys().size());
  state.counters["refused"] = refused;
}
BENCHMARK(BM_RegisterClipHotkeys)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

SCRAPWELL_CORE_BENCHMARK_MAIN();
