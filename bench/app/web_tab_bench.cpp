// The first opening of the viewer's "Web Browser" tab in the real program on
// a private X desktop (Xvfb + openbox): from the keys that bring the tab to
// the front to its start page on screen. That takes loading the web view
// module (Qt WebEngine), its OpenGL context, the view, and the page loaded
// and drawn. Each iteration starts the program anew, as the tab is opened
// once a run; the aim is 1.5 s. The counter peak_rss_MB is the program's
// peak resident memory once the page is shown (its helper processes not
// counted).
//
//   build/release/bench/app/bench_web_tab
//
// "On screen" is seen by reading the window's pixels every few
// milliseconds; the figure includes starting xdotool for the keys.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QThread>
#include <chrono>

#include "../core_bench_main.h"
#include "e2e/desktop_session.h"
#include "e2e/window_image.h"

using scrapwell::e2e::DesktopSession;
using scrapwell::e2e::WindowImage;

namespace {

// The start page the benchmark gives the program, painted all in this.
constexpr QRgb kPageColour = 0xff1f8a3b;

DesktopSession& Session() {
  static DesktopSession session;
  static const bool started = session.Start();
  if (!started) qFatal("no X session: %s", qPrintable(session.error()));
  return session;
}

bool PageOnScreen(const QImage& shot) {
  int coloured = 0;
  for (int y = 0; y < shot.height(); y += 4) {
    for (int x = 0; x < shot.width(); x += 4) coloured += shot.pixel(x, y) == kPageColour;
  }
  return coloured * 16 > shot.width() * shot.height() / 5;
}

void BM_FirstOpenOfWebTab(benchmark::State& state) {
  // Chromium runs no sandbox as root; only this benchmark's own
  // environment, which the program inherits, says so.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  DesktopSession& session = Session();
  if (!session.MakeStore()) {
    state.SkipWithError("main window not shown");
    return;
  }
  // A start page of the user's own (the program keeps it): one colour.
  QFile page(session.data_home() + "/Scrapwell/index.html");
  if (!page.open(QIODevice::WriteOnly)) {
    state.SkipWithError("no start page written");
    return;
  }
  page.write("<body style=\"margin: 0; background: #1f8a3b\"></body>");
  page.close();
  const auto xdotool = [&](const QStringList& arguments) { session.Run("xdotool", arguments); };

  double peak = 0;
  for (auto _ : state) {
    auto program = session.StartProgram();
    session.WaitForMainWindow();
    QString window = session.MainWindowId();
    xdotool({"windowactivate", "--sync", window});
    QThread::msleep(500);  // the window settles before the clock starts
    // Into the editor, then on to "Comments" and "Web Browser".
    const QRect frame = session.WindowGeometry(window);
    xdotool({"mousemove", "--window", window, QString::number(frame.width() * 3 / 4),
             QString::number(frame.height() - 60), "click", "1"});
    const auto begin = std::chrono::steady_clock::now();
    xdotool({"key", "ctrl+Tab", "ctrl+Tab"});
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() - begin < std::chrono::seconds(20)) {
      const QImage shot = WindowImage(session.display(), window);
      // Qt makes the window anew, with another id, for the view.
      if (shot.isNull()) window = session.MainWindowId();
      shown = !shot.isNull() && PageOnScreen(shot);
      if (!shown) QThread::msleep(5);
    }
    const auto end = std::chrono::steady_clock::now();
    peak = DesktopSession::PeakResidentMegabytes(*program);
    kill(static_cast<pid_t>(program->processId()), SIGTERM);
    program->waitForFinished(20000);
    if (!shown) {
      state.SkipWithError("the start page was not shown");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  }
  state.counters["peak_rss_MB"] = peak;
}

BENCHMARK(BM_FirstOpenOfWebTab)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

SCRAPWELL_CORE_BENCHMARK_MAIN();
