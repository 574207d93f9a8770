// The picker and the tray, in the real program under Xvfb + openbox:
//   BM_PickerShown      the picker hotkey pressed in sink_window until the
//                       popup is the active window, on a store of 100,000
//                       clips; 10 presses, each closed again with Esc;
//                       median_ms and worst_ms; aim: 200 ms.
//   BM_TrayClickShows   a click on the tray icon (trayer is the tray) until
//                       the main window is the active window, the window
//                       hidden again by its close button between clicks;
//                       aim: 200 ms.
// The times include polling the X server through xdotool (a few ms a look).
// Run: build/release/bench/paste/bench_picker_tray_e2e
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <memory>
#include <vector>

#include "../core_bench_main.h"
#include "e2e/desktop_session.h"
#include "platform/x11_sink.h"

namespace {

using scrapwell::e2e::DesktopSession;
using scrapwell::test::SinkWindow;

class Desktop {
 public:
  bool Start() {
    if (!session_.Start()) return false;
    session_.ShowThisProcessWindowsHere();
    return session_.MakeStore(std::chrono::seconds(60));
  }
  ~Desktop() { StopProgram(); }

  bool StartProgram() {
    program_ = session_.StartProgram();
    return session_.WaitForMainWindow(std::chrono::seconds(60));
  }
  void StopProgram() { DesktopSession::EndProgram(program_.get(), std::chrono::seconds(20)); }
  QString X(const QStringList& arguments) { return session_.Run("xdotool", arguments); }
  QString Active() { return X({"getactivewindow"}); }
  // Seconds until `condition` holds; negative after 20 s.
  static double Until(const QElapsedTimer& timer, const std::function<bool()>& condition) {
    while (!condition()) {
      if (timer.elapsed() > 20000) return -1;
      QThread::usleep(500);
    }
    return timer.nsecsElapsed() / 1e9;
  }
  DesktopSession& session() { return session_; }
  std::unique_ptr<QProcess> tray;

 private:
  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
};

void Report(benchmark::State& state, std::vector<double> times) {
  if (times.empty()) return;
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times[times.size() / 2] * 1000;
  state.counters["worst_ms"] = times.back() * 1000;
}

void BM_PickerShown(benchmark::State& state) {
  Desktop desktop;
  if (!desktop.Start()) {
    state.SkipWithError("the desktop or the program did not start");
    return;
  }
  desktop.session().SetSetting("PastePicker", "1");
  desktop.session().SetSetting("PPickerHK", "Ctrl+Shift+V");
  desktop.session().Sql(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
      "INSERT INTO CLIPDATA (CatID, Name, Size, Date, Window, Type, URL) SELECT (SELECT CatID "
      "FROM CLIPDATA LIMIT 1), 'clip ' || i, 5, '03/04/2011 15:04:05', 'Editor', 'Text', '' "
      "FROM n;");
  if (!desktop.StartProgram()) {
    state.SkipWithError("the program did not start on 100,000 clips");
    return;
  }
  SinkWindow sink("Sink - Editor");
  const QString sink_id = QString::number(sink.id());
  std::vector<double> times;
  for (auto _ : state) {
    desktop.X({"windowactivate", "--sync", sink_id});
    Desktop::Until(QElapsedTimer(), [&] { return desktop.Active() == sink_id; });
    QElapsedTimer timer;
    timer.start();
    desktop.X({"key", "ctrl+shift+v"});
    const double seconds = Desktop::Until(timer, [&] {
      return desktop.X({"getactivewindow", "getwindowname"}) == "PastePicker";
    });
    if (seconds < 0) {
      state.SkipWithError("the picker did not come up");
      return;
    }
    times.push_back(seconds);
    state.SetIterationTime(seconds);
    desktop.X({"key", "Escape"});
    QThread::msleep(200);
  }
  Report(state, times);
}
BENCHMARK(BM_PickerShown)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_TrayClickShows(benchmark::State& state) {
  Desktop desktop;
  if (!desktop.Start()) {
    state.SkipWithError("the desktop or the program did not start");
    return;
  }
  desktop.tray = desktop.session().StartClient(
      "trayer", {"--edge", "bottom", "--align", "right", "--widthtype", "request", "--height", "24",
                 "--SetDockType", "true"});
  QThread::msleep(1000);
  if (!desktop.StartProgram()) {
    state.SkipWithError("the program did not start");
    return;
  }
  const QString main_window = desktop.session().MainWindowId();
  QString icon;
  for (const QString& id :
       desktop.X({"search", "--onlyvisible", "--classname", "^scrapwell$"}).split('\n')) {
    if (!id.isEmpty() && id != main_window) icon = id;
  }
  if (icon.isEmpty()) {
    state.SkipWithError("no tray icon");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    // Hidden to the tray by the close button.
    desktop.X({"windowactivate", "--sync", main_window});
    desktop.X({"key", "alt+F4"});
    Desktop::Until(QElapsedTimer(), [&] { return desktop.session().MainWindowId().isEmpty(); });
    QThread::msleep(200);
    QElapsedTimer timer;
    timer.start();
    desktop.X({"mousemove", "--window", icon, "5", "5", "click", "1"});
    const double seconds = Desktop::Until(timer, [&] { return desktop.Active() == main_window; });
    if (seconds < 0) {
      state.SkipWithError("the window did not become active");
      return;
    }
    times.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  Report(state, times);
}
BENCHMARK(BM_TrayClickShows)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

SCRAPWELL_CORE_BENCHMARK_MAIN();
