// Searching stored clips: the content search through the search index over
// 100,000 clips of about 1 KB (about 100 MB of text) and over 1,000,000
// clips of about 200 bytes, the same by reading every clip (what a search
// does while the index is being filled), the name search, what the index
// adds to storing a captured copy, and the index's size on disk.
// Run: build/release/bench/clips/bench_search
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <memory>
#include <random>

#include "../richtext/gui_bench_main.h"
#include "clips/clip_commands.h"
#include "clips/clip_search.h"
#include "clips/search_index_sync.h"
#include "picture/image_cache.h"
#include "store/clip_store.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "store/search_index_file.h"
#include "store/transaction.h"

namespace {

using scrapwell::ClipStore;
using scrapwell::SearchField;

// Made-up words from random syllables, so the texts have the spread of
// trigrams real text has rather than a few repeated sentences.
class TextMaker {
 public:
  TextMaker() {
    const char* syllables[] = {"ka", "lo",  "mi", "ren", "sto", "qua", "bel", "dor", "fi", "gan",
                               "hu", "jes", "ne", "por", "tri", "vax", "wen", "yo",  "zu", "cle"};
    for (int i = 0; i < 20000; ++i) {
      QString word;
      for (int s = 0, n = 1 + int(random_() % 4); s < n; ++s) word += syllables[random_() % 20];
      words_.append(word);
    }
  }
  QString Text(int length) {
    QString text;
    while (text.size() < length) text += words_[random_() % words_.size()] + ' ';
    return text;
  }

 private:
  std::mt19937 random_{42};
  QStringList words_;
};

// A store of `count` text clips of about `length` characters, written in one
// transaction with their index entries, and every 1,000th holding the word
// "Needlework". Kept for the whole run: filling it takes a while.
struct SearchStore {
  QTemporaryDir dir;
  std::unique_ptr<ClipStore> store;
  qint64 count = 0;

  SearchStore(qint64 clips, int length, bool indexed = true) : count(clips) {
    store = std::make_unique<ClipStore>(dir.filePath("scrapwell.db3"));
    scrapwell::CreateOrUpgradeSchema(*store, nullptr);
    store->AttachSearchIndex(scrapwell::SearchIndexPathFor(store->file_path()));
    TextMaker maker;
    scrapwell::InTransaction(*store, [&] {
      for (qint64 i = 1; i <= clips; ++i) {
        QString text = maker.Text(length);
        if (i % 1000 == 0) text.insert(text.size() / 2, " Needlework ");
        const qint64 category = i % 10 == 0 ? 2 : 1;
        store->ExecSQL(
            "INSERT INTO CLIPDATA (CatID, Name, Size, Date, Window, Type, URL) "
            "VALUES (?, ?, ?, '03/04/2011 15:04:05', 'Editor', 'Text', '');",
            {category, text.left(40), qint64(text.size())});
        const qint64 id = store->LastInsertId();
        store->ExecSQL("INSERT INTO BLOBS (ITEM, CLIPID) VALUES (?, ?);",
                       {scrapwell::SqlValue::Blob(text.toUtf8()), id});
        if (!indexed) continue;
        store->ExecSQL("INSERT INTO search.CLIPTEXT (rowid, body) VALUES (?, ?);",
                       {id, scrapwell::IndexedTextForm(text)});
        store->ExecSQL(
            "INSERT INTO search.INDEXED (CLIPID, STAMP) "
            "SELECT CLIPID, STAMP FROM temp.clip_stamps WHERE CLIPID = ?;",
            {id});
      }
    });
    store->set_search_index_complete(indexed);
  }
  double IndexMegabytes() const {
    return double(QFileInfo(store->search_index_path()).size()) / (1 << 20);
  }
  double DatabaseMegabytes() const {
    return double(QFileInfo(store->file_path()).size()) / (1 << 20);
  }
};

SearchStore& Store100k() {
  static SearchStore store(100000, 1000);
  return store;
}
SearchStore& Store1M() {
  static SearchStore store(1000000, 200);
  return store;
}

void RunSearch(benchmark::State& state, SearchStore& bench, const QString& text, SearchField field,
               bool use_index) {
  bench.store->set_search_index_complete(use_index);
  size_t hits = 0;
  for (auto _ : state) {
    hits = scrapwell::SearchClips(*bench.store, {text, field, std::nullopt}).clip_ids.size();
  }
  bench.store->set_search_index_complete(true);
  state.counters["hits"] = double(hits);
  state.counters["index_MB"] = bench.IndexMegabytes();
  state.counters["database_MB"] = bench.DatabaseMegabytes();
}

// A word in one clip of a thousand, all categories.
void BM_ContentSearch100k(benchmark::State& state) {
  RunSearch(state, Store100k(), "NEEDLEWORK", SearchField::kText, true);
}
BENCHMARK(BM_ContentSearch100k)->Unit(benchmark::kMillisecond);

// A common syllable pair: most clips are candidates and are tested.
void BM_ContentSearch100kCommonText(benchmark::State& state) {
  RunSearch(state, Store100k(), "kalo", SearchField::kText, true);
}
BENCHMARK(BM_ContentSearch100kCommonText)->Unit(benchmark::kMillisecond);

// Two characters: no trigram, every indexed text is read.
void BM_ContentSearch100kTwoCharacters(benchmark::State& state) {
  RunSearch(state, Store100k(), "xq", SearchField::kText, true);
}
BENCHMARK(BM_ContentSearch100kTwoCharacters)->Unit(benchmark::kMillisecond);

// What a search costs while the index is still being filled.
void BM_ContentSearch100kWithoutIndex(benchmark::State& state) {
  RunSearch(state, Store100k(), "NEEDLEWORK", SearchField::kText, false);
}
BENCHMARK(BM_ContentSearch100kWithoutIndex)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NameSearch100k(benchmark::State& state) {
  RunSearch(state, Store100k(), "ka%lo", SearchField::kName, true);
}
BENCHMARK(BM_NameSearch100k)->Unit(benchmark::kMillisecond);

void BM_ContentSearch1M(benchmark::State& state) {
  RunSearch(state, Store1M(), "NEEDLEWORK", SearchField::kText, true);
}
BENCHMARK(BM_ContentSearch1M)->Unit(benchmark::kMillisecond);

void BM_NameSearch1M(benchmark::State& state) {
  RunSearch(state, Store1M(), "ka%lo", SearchField::kName, true);
}
BENCHMARK(BM_NameSearch1M)->Unit(benchmark::kMillisecond);

// Filling the index of 100,000 clips from nothing in the background, as at
// the first start with it: the time it takes, and the longest the GUI
// thread is held by one batch (a timer ticking every 2 ms measures it).
void BM_FillIndex100k(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    SearchStore bench(100000, 1000, /*indexed=*/false);
    state.ResumeTiming();
    scrapwell::SearchIndexSync sync(*bench.store);
    QEventLoop loop;
    QObject::connect(&sync, &scrapwell::SearchIndexSync::Finished, &loop, &QEventLoop::quit);
    QElapsedTimer since_tick;
    qint64 longest_gap_ms = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longest_gap_ms = std::max(longest_gap_ms, since_tick.restart()); });
    ticker.start(2);
    since_tick.start();
    sync.Start();
    loop.exec();
    state.counters["longest_gui_stall_ms"] = double(longest_gap_ms);
    state.counters["complete"] = bench.store->search_index_complete() ? 1 : 0;
  }
}
BENCHMARK(BM_FillIndex100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// Storing a captured 1 KB copy with and without the index attached: the
// difference is what the index costs a copy.
void BM_AddTextClip(benchmark::State& state) {
  QTemporaryDir dir;
  ClipStore store(dir.filePath("scrapwell.db3"));
  scrapwell::CreateOrUpgradeSchema(store, nullptr);
  const bool indexed = state.range(0) == 1;
  if (indexed) store.AttachSearchIndex(scrapwell::SearchIndexPathFor(store.file_path()));
  scrapwell::EditCache edit_cache;
  scrapwell::ImageCache image_cache;
  TextMaker maker;
  std::vector<QString> texts;
  for (int i = 0; i < 64; ++i) texts.push_back(maker.Text(1000));
  size_t next = 0;
  for (auto _ : state) {
    const QString& text = texts[next++ % texts.size()];
    edit_cache.SetFormattedText(text, "Arial", 10, Qt::black);
    const scrapwell::NewClip clip{
        text.left(200), edit_cache.StreamOut().size(), false, {}, 1, {}, "Text", "Editor"};
    scrapwell::AddClip(store, edit_cache, image_cache, clip, false, {});
  }
  state.SetLabel(indexed ? "with index" : "without index");
}
BENCHMARK(BM_AddTextClip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

SCRAPWELL_GUI_BENCHMARK_MAIN();
