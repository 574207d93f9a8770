// From a clipboard change to the committed row in the real program under
// Xvfb + openbox: another X11 client takes the clipboard over with a text of
// 1 KB, 1 MB, 10 MB or 100 MB or a 1920 x 1080 picture, and the time runs
// until the clip's row and payload are in the database. Also reported, each
// case on a program of its own:
//   median_ms, p90_ms  of the copy → committed times (aims for 1 KB: 5 and
//                  15 ms);
//   shown_ms       from the change until the window answers a _NET_WM_PING
//                  after the commit; the capture and the showing of the new
//                  clip run on the GUI thread in one go, so the window has
//                  shown the clip by then;
//   capture_ping_ms the slowest _NET_WM_PING round trip while copies are
//                  fetched and stored (pinged every 20 ms from a thread of
//                  the bench's own); the aim is 200 ms;
//   worst_ping_ms  the slowest of 20 pings while the last clip is shown;
//   idle_rss_MB    the program's peak memory (VmHWM) before the first copy;
//   peak_rss_MB    the same after the case; aim_peak_MB = 3 x the text + idle;
//   cpu_ms_per_copy.
// BM_IdleCpu: cpu_ms_per_s, the program's CPU while nothing happens.
// A 100 MB text is above the 64 MiB clipboard ceiling: its first 64 MiB are
// read and stored.
// Aims: a 1 MB text stored in 40 ms, 10 MB in 300 ms; peak_rss_MB below
// aim_peak_MB.
// Run: build/release/bench/capture/bench_capture_e2e
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include "../core_bench_main.h"
#include "e2e/desktop_session.h"
#include "e2e/foreign_window.h"
#include "e2e/window_ping.h"
#include "support/image_file.h"

namespace {

using scrapwell::e2e::DesktopSession;
using scrapwell::e2e::ForeignWindow;
using scrapwell::e2e::WindowPing;

// The program on a private desktop with another program's window in front.
class Desktop {
 public:
  bool Start() {
    if (!session_.Start()) return false;
    program_ = session_.StartProgram();
    if (!session_.WaitForMainWindow()) return false;
    window_ = session_.MainWindowId().toUInt();
    ping_ = std::make_unique<WindowPing>(session_.display());
    source_ = std::make_unique<ForeignWindow>(session_.display(), "Source - Editor");
    session_.Run("xdotool", {"windowactivate", "--sync", source_->id()});
    return DesktopSession::WaitFor(
        [&] { return session_.Run("xdotool", {"getactivewindow"}) == source_->id(); });
  }
  ~Desktop() {
    if (owner_) owner_->kill(), owner_->waitForFinished(2000);
    if (program_) {
      kill(static_cast<pid_t>(program_->processId()), SIGTERM);
      program_->waitForFinished(10000);
    }
  }

  // Clips with their payload in, read without a lock (as the e2e tests do).
  int CompleteClips() {
    sqlite3* db = nullptr;
    const QByteArray uri = ("file:" + session_.DatabasePath() + "?immutable=1").toUtf8();
    int count = -1;
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
      sqlite3_stmt* statement = nullptr;
      if (sqlite3_prepare_v2(db,
                             "SELECT COUNT(*) FROM CLIPDATA c JOIN BLOBS b ON b.ClipID=c.ROWID "
                             "WHERE length(b.ITEM)>0",
                             -1, &statement, nullptr) == SQLITE_OK &&
          sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int(statement, 0);
      }
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
  }

  // Another program copies `data` as `target`; returns the seconds from its
  // taking the clipboard to the committed clip (negative: never stored), and
  // in `shown` those to the window's first answer after it.
  double CopyAndWait(const QByteArray& target, const QByteArray& data, double* shown = nullptr) {
    const QString path = session_.home() + "/payload";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return -1;
    file.write(data);
    file.close();
    const int before = CompleteClips();
    if (owner_) owner_->kill(), owner_->waitForFinished(2000);
    owner_ = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", session_.display());
    owner_->setProcessEnvironment(environment);
    owner_->start(CLIPBOARD_OWNER_TOOL, {QString(target) + "=@" + path});
    // "owned 1": the clipboard changed.
    if (!owner_->waitForReadyRead(10000)) return -1;
    QElapsedTimer timer;
    timer.start();
    std::atomic<bool> stored_yet{false};
    std::thread pinger([&] {
      WindowPing ping(session_.display());
      while (!stored_yet) {
        const auto trip = ping.RoundTrip(window_, std::chrono::seconds(60));
        worst_capture_ping_ms_ =
            std::max(worst_capture_ping_ms_, trip ? double(trip->count()) : 60000.0);
        QThread::msleep(20);
      }
    });
    while (CompleteClips() <= before && timer.elapsed() <= 60000) QThread::usleep(500);
    const double stored = timer.nsecsElapsed() / 1e9;
    stored_yet = true;
    pinger.join();
    if (timer.elapsed() > 60000) return -1;
    if (shown) {
      *shown =
          ping_->RoundTrip(window_, std::chrono::seconds(60)) ? timer.nsecsElapsed() / 1e9 : -1;
    }
    return stored;
  }

  // The slowest of `count` ping round trips 50 ms apart, in milliseconds
  // (negative: one was not answered within 10 s).
  double WorstPing(int count) {
    double worst = 0;
    for (int i = 0; i < count; ++i) {
      const auto trip = ping_->RoundTrip(window_, std::chrono::seconds(10));
      if (!trip) return -1;
      worst = std::max(worst, double(trip->count()));
      QThread::msleep(50);
    }
    return worst;
  }

  // The window minimised, as it mostly is while one copies in other programs.
  // (--sync: xdotool returns once the window is unmapped.)
  void Minimize() {
    session_.Run("xdotool", {"windowminimize", "--sync", QString::number(window_)});
  }

  double worst_capture_ping_ms() const { return worst_capture_ping_ms_; }

  // CPU seconds of all the program's threads, to the nanosecond (schedstat;
  // the clock-tick counts of stat are too coarse for an idle program).
  double PreciseCpuSeconds() const {
    double seconds = 0;
    const QDir tasks(QString("/proc/%1/task").arg(program_->processId()));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QFile schedstat(tasks.filePath(task + "/schedstat"));
      if (schedstat.open(QIODevice::ReadOnly)) {
        seconds += schedstat.readAll().split(' ').value(0).toDouble() / 1e9;
      }
    }
    return seconds;
  }

  // Peak resident memory of the program so far.
  double PeakMegabytes() const { return DesktopSession::PeakResidentMegabytes(*program_); }

 private:
  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
  std::unique_ptr<QProcess> owner_;
  std::unique_ptr<ForeignWindow> source_;
  std::unique_ptr<WindowPing> ping_;
  quint32 window_ = 0;
  double worst_capture_ping_ms_ = 0;
};

void RunCase(benchmark::State& state, const QByteArray& target,
             const std::function<QByteArray(int)>& payload, bool minimized = false) {
  Desktop desktop;
  if (!desktop.Start()) {
    state.SkipWithError("the desktop or the program did not start");
    return;
  }
  if (minimized) desktop.Minimize();
  const double cpu_before = desktop.PreciseCpuSeconds();
  const double idle = desktop.PeakMegabytes();
  int copies = 0;
  double shown_total = 0;
  qsizetype bytes = 0;
  std::vector<double> stored_times;
  for (auto _ : state) {
    const QByteArray data = payload(++copies);
    bytes = data.size();
    double shown = 0;
    const double seconds = desktop.CopyAndWait(target, data, &shown);
    if (seconds < 0 || shown < 0) {
      state.SkipWithError("a copy was not stored or not shown");
      return;
    }
    shown_total += shown;
    stored_times.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  std::sort(stored_times.begin(), stored_times.end());
  state.counters["median_ms"] = stored_times[stored_times.size() / 2] * 1000;
  state.counters["p90_ms"] = stored_times[stored_times.size() * 9 / 10] * 1000;
  state.counters["shown_ms"] = shown_total * 1000 / copies;
  state.counters["capture_ping_ms"] = desktop.worst_capture_ping_ms();
  state.counters["worst_ping_ms"] = desktop.WorstPing(20);
  state.counters["idle_rss_MB"] = idle;
  state.counters["peak_rss_MB"] = desktop.PeakMegabytes();
  state.counters["aim_peak_MB"] = 3.0 * bytes / (1 << 20) + idle;
  state.counters["cpu_ms_per_copy"] = (desktop.PreciseCpuSeconds() - cpu_before) * 1000 / copies;
}

// The program's CPU while nothing happens: 20 s with another program's
// window in front and no copy; aim: 0.2 ms a second.
void BM_IdleCpu(benchmark::State& state) {
  Desktop desktop;
  if (!desktop.Start()) {
    state.SkipWithError("the desktop or the program did not start");
    return;
  }
  QThread::sleep(2);  // the start's own work is done
  constexpr int kSeconds = 20;
  for (auto _ : state) {
    const double before = desktop.PreciseCpuSeconds();
    QThread::sleep(kSeconds);
    state.counters["cpu_ms_per_s"] = (desktop.PreciseCpuSeconds() - before) * 1000 / kSeconds;
    state.SetIterationTime(kSeconds);
  }
}
BENCHMARK(BM_IdleCpu)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Every copy differs, so none is a duplicate: ordinary lines of text, as a
// copied document has.
QByteArray TextOfSize(int size, int n) {
  const QByteArray line = "A copied line of ordinary text, as documents have.\n";
  return QByteArray::number(n) + line.repeated(size / line.size());
}

void BM_EndToEndText(benchmark::State& state) {
  const int size = int(state.range(0));
  RunCase(state, "UTF8_STRING", [size](int n) { return TextOfSize(size, n); });
}
// The same 1 KB copies with the program's window minimised.
void BM_EndToEndTextWindowMinimized(benchmark::State& state) {
  RunCase(
      state, "UTF8_STRING", [](int n) { return TextOfSize(1024, n); }, /*minimized=*/true);
}
BENCHMARK(BM_EndToEndTextWindowMinimized)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
// An ordinary copy, often enough for a steady CPU figure.
BENCHMARK(BM_EndToEndText)
    ->Arg(1024)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndToEndText)
    ->Arg(1024 * 1024)
    ->Arg(10 * 1024 * 1024)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndToEndText)
    ->Arg(100 * 1024 * 1024)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_EndToEndPicture(benchmark::State& state) {
  const QByteArray png = SolidImageFile(1920, 1080, "PNG");
  RunCase(state, "image/png", [&png](int) { return png; });
}
BENCHMARK(BM_EndToEndPicture)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

SCRAPWELL_CORE_BENCHMARK_MAIN();
