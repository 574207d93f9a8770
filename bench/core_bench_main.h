#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>

// The main of a benchmark that needs Qt's event loop but no GUI of its own
// (the end-to-end ones drive the real program).
#define SCRAPWELL_CORE_BENCHMARK_MAIN()                               \
  int main(int argc, char** argv) {                                   \
    QCoreApplication app(argc, argv);                                 \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
