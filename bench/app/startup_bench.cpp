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

#include "../core_bench_main.h"
#include "e2e/desktop_session.h"

using scrapwell::e2e::DesktopSession;

namespace {

DesktopSession& Session() {
  static DesktopSession session;
  static const bool started = session.Start();
  if (!started) qFatal("no X session: %s", qPrintable(session.error()));
  return session;
}

// Resident memory is read twice: when the window shows, and once start-up
// has settled (the rest of a long category listed, the spelling dictionary
// read on its thread).
struct StartMemory {
  double at_show_megabytes = 0;
  double settled_megabytes = 0;
  double settled_now_megabytes = 0;  // resident then, not the peak so far
};
constexpr auto kSettleTime = std::chrono::seconds(3);

double StartOnce(DesktopSession& session, StartMemory* memory = nullptr) {
  const auto begin = std::chrono::steady_clock::now();
  auto program = session.StartProgram();
  const bool shown = session.WaitForMainWindow();
  const auto end = std::chrono::steady_clock::now();
  if (memory) {
    memory->at_show_megabytes = DesktopSession::PeakResidentMegabytes(*program);
    DesktopSession::WaitFor([] { return false; }, kSettleTime);
    memory->settled_megabytes = DesktopSession::PeakResidentMegabytes(*program);
    memory->settled_now_megabytes = DesktopSession::ResidentMegabytes(*program);
  }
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

// A start with `clips` clips in the default category (their rows only; the
// list reads rows as it shows them): aims 300 ms for 100,000 and 400 ms for
// 1,000,000, and 60 MB resident after the start.
void BM_StartWithClips(benchmark::State& state) {
  DesktopSession& session = Session();
  QDir(session.data_home() + "/Scrapwell").removeRecursively();
  StartOnce(session);  // creates the store
  session.Run("sqlite3",
              {session.DatabasePath(),
               QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO CLIPDATA (CatID, Name, Size, Date, Window, Type, URL) "
                       "SELECT (SELECT CatID FROM CLIPDATA WHERE Name='Welcome to Scrapwell'), "
                       "'clip ' || i, 1024, '03/04/2011 3:04:05 PM', 'Editor', 'Text', '' FROM n;")
                   .arg(state.range(0))});
  StartMemory memory;
  for (auto _ : state) {
    const double seconds = StartOnce(session, &memory);
    if (seconds < 0) {
      state.SkipWithError("main window not shown");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["peak_rss_MB"] = memory.at_show_megabytes;
  state.counters["settled_peak_rss_MB"] = memory.settled_megabytes;
  state.counters["settled_rss_MB"] = memory.settled_now_megabytes;
  QDir(session.data_home() + "/Scrapwell").removeRecursively();
}

BENCHMARK(BM_StartWithClips)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFirstRunNoDatabase)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartEmptyStore)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

SCRAPWELL_CORE_BENCHMARK_MAIN();
