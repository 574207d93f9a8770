// RTF reading and writing of a 1 MB text, and plain-text extraction from
// 1,000 stored payloads (what a search over every clip does).
// Run: build/release/bench/richtext/bench_richtext
#include <benchmark/benchmark.h>

#include <QTextCursor>
#include <QTextDocument>

#include "gui_bench_main.h"
#include "richtext/edit_cache.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "richtext/text_payload.h"

namespace {

// About `bytes` of text in paragraphs of ~100 characters, every fifth word
// bold or italic, with some non-ASCII, as a formatted document.
void BuildDocument(QTextDocument& document, qsizetype bytes) {
  QTextCursor cursor(&document);
  QTextCharFormat plain;
  plain.setFontFamilies(QStringList{"Arial"});
  plain.setFontPointSize(10);
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);
  QTextCharFormat italic = plain;
  italic.setFontItalic(true);
  qsizetype written = 0;
  // The loop stops once `written` reaches `bytes`. It counts UTF-16 code units of inserted text
  // plus one for each paragraph break, so the document comes out only about `bytes` long.
  for (int word = 0; written < bytes; ++word) {
    // Every thirteenth word carries a non-ASCII letter. "café " is five characters, the same as
    // "word ".
    const QString text = (word % 13 == 0) ? QString::fromUtf16(u"caf\u00e9 ") : QString("word ");
    // Bold wins where both rules match. Word 35 is bold, word 14 is italic and word 13 is plain.
    cursor.insertText(text, word % 5 == 0 ? bold : (word % 7 == 0 ? italic : plain));
    written += text.size();
    // A break after every 20 words, so each paragraph holds 20 five-character words, which is 100
    // characters.
    if (word % 20 == 19) {
      cursor.insertBlock();
      ++written;
    }
  }
}

const QByteArray& MegabyteRtf() {
  // Built on first use and kept for the process, so the benchmarks that read it pay only once for
  // building and writing it.
  static const QByteArray rtf = [] {
    QTextDocument document;
    BuildDocument(document, 1024 * 1024);
    return scrapwell::WriteRtf(document);
  }();
  return rtf;
}

void BM_ReadRtfOneMegabyteText(benchmark::State& state) {
  const QByteArray& rtf = MegabyteRtf();
  for (auto _ : state) {
    QTextDocument document;
    scrapwell::ReadRtf(rtf, document);
    benchmark::DoNotOptimize(document.characterCount());
  }
  // Throughput is measured against the size of the RTF input, not the text it yields.
  state.SetBytesProcessed(state.iterations() * rtf.size());
  state.counters["rtf_bytes"] = double(rtf.size());
}
BENCHMARK(BM_ReadRtfOneMegabyteText)->Unit(benchmark::kMillisecond);

void BM_WriteRtfOneMegabyteText(benchmark::State& state) {
  QTextDocument document;
  BuildDocument(document, 1024 * 1024);
  // The size from the last write gives the byte count for the throughput.
  qsizetype size = 0;
  for (auto _ : state) {
    const QByteArray rtf = scrapwell::WriteRtf(document);
    size = rtf.size();
    benchmark::DoNotOptimize(rtf.data());
  }
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_WriteRtfOneMegabyteText)->Unit(benchmark::kMillisecond);

void BM_PlainTextOfOneMegabyteRtf(benchmark::State& state) {
  const QByteArray& rtf = MegabyteRtf();
  for (auto _ : state) benchmark::DoNotOptimize(scrapwell::RtfPlainText(rtf).size());
  state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_PlainTextOfOneMegabyteRtf)->Unit(benchmark::kMillisecond);

// 1,000 payloads like captured clips: a few hundred characters of text in
// the default font, every tenth a legacy plain-text payload.
void BM_PlainTextOfThousandPayloads(benchmark::State& state) {
  // The payloads are built before the timed loop, so only the extraction is measured.
  std::vector<QByteArray> payloads;
  for (int i = 0; i < 1000; ++i) {
    const QString text = QString("Clip %1: ").arg(i) +
                         QString("some copied words, a line\nand another line ").repeated(8);
    // Every tenth payload (i = 0, 10, 20 and so on) is bare UTF-8 text. The rest are what
    // EditCache streams out for the same text.
    if (i % 10 == 0) {
      payloads.push_back(text.toUtf8());
    } else {
      scrapwell::EditCache cache;
      cache.SetFormattedText(text, "Arial", 10, Qt::black);
      payloads.push_back(cache.StreamOut());
    }
  }
  // The sum of all payload sizes, reported for each iteration as the bytes processed.
  qint64 bytes = 0;
  for (const QByteArray& payload : payloads) bytes += payload.size();
  for (auto _ : state) {
    qsizetype total = 0;
    for (const QByteArray& payload : payloads) {
      total += scrapwell::PayloadPlainText(payload).size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_PlainTextOfThousandPayloads)->Unit(benchmark::kMillisecond);

}  // namespace

SCRAPWELL_GUI_BENCHMARK_MAIN();
