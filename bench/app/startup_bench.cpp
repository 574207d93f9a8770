// Start-up time of the real program: from exec to its main window shown on
// a private X desktop (Xvfb + openbox), with an empty clip store.
//
//   build/release/bench/app/bench_app
//
// "Shown" is observed by polling the window list, so each figure includes up
// to one poll interval (a few milliseconds) of latency.
#include <benchmark/benchmark.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <chrono>

#include "e2e/desktop_session.h"

using scrapwell::e2e::DesktopSession;

namespace {

DesktopSession& Session() {
  static DesktopSession session;
  static const bool started = session.Start();
  if (!started) qFatal("no X session: %s", qPrintable(session.error()));
  return session;
}

double StartOnce(DesktopSession& session) {
  const auto begin = std::chrono::steady_clock::now();
  auto program = session.StartProgram();
  const bool shown = DesktopSession::WaitFor([&] { return !session.MainWindowId().isEmpty(); });
  const auto end = std::chrono::steady_clock::now();
  kill(static_cast<pid_t>(program->processId()), SIGTERM);
  program->waitForFinished(10000);
  if (!shown) return -1;
  return std::chrono::duration<double>(end - begin).count();
}

void Run(benchmark::State& state, bool fresh_store) {
  DesktopSession& session = Session();
  for (auto _ : state) {
    if (fresh_store) QDir(session.data_home() + "/Scrapwell").removeRecursively();
    const double seconds = StartOnce(session);
    if (seconds < 0) {
      state.SkipWithError("main window not shown");
      break;
    }
    state.SetIterationTime(seconds);
  }
}

// The very first start: the database is created and the defaults written.
void BM_StartFirstRunNoDatabase(benchmark::State& state) { Run(state, true); }
// A later start on a store that holds no clips.
void BM_StartEmptyStore(benchmark::State& state) {
  StartOnce(Session());  // creates the store
  Run(state, false);
}

BENCHMARK(BM_StartFirstRunNoDatabase)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartEmptyStore)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
