#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>
#include <functional>

namespace scrapwell {

// Runs the benchmarks of a program that makes widgets (windows, dialogs):
// offscreen, so no display is needed, inside a QApplication. `before` runs
// once before the first benchmark (a shared template, say), `after` once
// after the last, while the application still exists (to delete windows the
// benchmarks kept).
inline int RunWidgetBenchmarks(int argc, char** argv, const std::function<void()>& before = {},
                               const std::function<void()>& after = {}) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (before) before();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (after) after();
  return 0;
}

}  // namespace scrapwell
