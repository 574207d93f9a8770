// Printing a long clip: laying out and printing 100 pages into a PDF file,
// and opening the preview on them (offscreen).
//
// Run: build/release/bench/printing/bench_printing
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>

#include "../widgets_bench_main.h"
#include "printing/page_panel.h"
#include "printing/preview_form.h"
#include "printing/preview_printer.h"

namespace scrapwell {
namespace {

constexpr int kPages = 100;

// About 100 pages of Arial 10 points: 55 lines a page, a sentence a line.
const QTextDocument& HundredPageText() {
  static QTextDocument* text = [] {
    QStringList lines;
    for (int line = 1; line <= kPages * 55; ++line) {
      lines.append(QString("Line %1: the quick brown fox jumps over the lazy dog.").arg(line));
    }
    auto* document = new QTextDocument;
    document->setDefaultFont(QFont("Arial", 10));
    document->setPlainText(lines.join('\n'));
    return document;
  }();
  return *text;
}

void BM_PrintHundredPagesToPdf(benchmark::State& state) {
  QTemporaryDir folder;
  const QString pdf = folder.filePath("clip.pdf");
  PreviewPrinterServices services;
  services.choose_printer = [&](QPrinter& printer, QWidget*, int) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  TPreviewPrinter printer(std::move(services));
  int pages = 0;
  for (auto _ : state) {
    printer.MakeRichTextDocument(HundredPageText());
    pages = printer.document().PageCount();
    if (!printer.Print(nullptr)) state.SkipWithError("printing failed");
  }
  state.counters["pages"] = pages;
  state.counters["pdf_KB"] = QFileInfo(pdf).size() / 1024.0;
}
BENCHMARK(BM_PrintHundredPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the command to the first page painted: laying the clip out, the
// window, and its first page.
void BM_OpenPreviewOfHundredPages(benchmark::State& state) {
  TPreviewPrinter printer;
  for (auto _ : state) {
    printer.MakeRichTextDocument(HundredPageText());
    TPreviewForm form(printer);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1280, 1000);
    form.show();
    benchmark::DoNotOptimize(form.Pages[0]->grab());
  }
}
BENCHMARK(BM_OpenPreviewOfHundredPages)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace scrapwell

int main(int argc, char** argv) { return scrapwell::RunWidgetBenchmarks(argc, argv); }
