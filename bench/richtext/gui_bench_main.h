#pragma once

#include <benchmark/benchmark.h>

#include <QGuiApplication>

// Text layout and images need a GUI application object; offscreen needs no
// display.
#define SCRAPWELL_GUI_BENCHMARK_MAIN()                                \
  int main(int argc, char** argv) {                                   \
    qputenv("QT_QPA_PLATFORM", "offscreen");                          \
    QGuiApplication app(argc, argv);                                  \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
