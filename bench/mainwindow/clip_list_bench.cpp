// The clip list on a large history: filling it for a category of 100,000
// clips (time to a drawn list, and memory per row), sorting those rows by
// date and by name, deleting 1,000 selected rows, and "Filter Selected
// Clips" over all 100,000 with 20 rules (aim: under 10 s); deleting the
// category of those 100,000 clips (aim: 5 s) and making the 2,000th
// category with the tree saved (aim: 50 ms); opening the Options dialog to
// its first paint (aim: 300 ms).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>
#include <memory>

#include "../widgets_bench_main.h"
#include "clips/clip_session.h"
#include "dialogs/tfrm_settings.h"
#include "mainwindow/categories/category_pane.h"
#include "mainwindow/commands/export_commands.h"
#include "mainwindow/common/category_tree_widget.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/list/clip_list_view.h"
#include "platform/fake/fake_registry.h"
#include "richtext/text_payload.h"
#include "store/category_model.h"
#include "store/category_statements.h"
#include "store/clip_list_rows.h"
#include "store/clip_store.h"
#include "store/options_store.h"
#include "store/rule_records.h"
#include "store/schema.h"
#include "store/search_index.h"
#include "store/transaction.h"

using namespace scrapwell;

namespace {

// CLIP_LIST_BENCH_CLIPS scales the store down for a quick look.
const int kClips = qEnvironmentVariableIsSet("CLIP_LIST_BENCH_CLIPS")
                       ? qEnvironmentVariableIntValue("CLIP_LIST_BENCH_CLIPS")
                       : 100000;
// Clips of other categories, so listing one category has to pick its rows.
const int kOtherClips = kClips / 2;
constexpr int kDeleted = 1000;

// A store with kClips clips in category "Big" and kOtherClips elsewhere, with
// 1 KB payloads (which the list must never read). Built once, copied per run.
struct Template {
  QTemporaryDir dir;
  QString path;
  qint64 big_id = 0;
};

const Template& TemplateStore() {
  static Template t = [] {
    Template made;
    made.path = made.dir.filePath("scrapwell.db3");
    ClipStore store(made.path);
    CreateOrUpgradeSchema(store, nullptr);
    LoadCategoryTreeModel(store);
    made.big_id = CreateCategory(store, 0, "Big");
    const qint64 other_id = CreateCategory(store, 0, "Other");
    const QByteArray payload(1024, 'p');
    // UTC: local-time arithmetic reads the zone file on every call.
    const QDateTime start(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
    InTransaction(store, [&] {
      for (qint64 i = 0; i < kClips + kOtherClips; ++i) {
        const bool big = i % 3 != 2;  // two of every three
        // Dates out of id order, names in no order, sizes of all lengths.
        const QDateTime stored = start.addSecs((i * 7919) % 100003 * 600);
        store.ExecSQL(
            "INSERT INTO CLIPDATA (CatID,Name,Size,Date,Window,Type,URL,HotkeyChars) "
            "VALUES (?,?,?,?,?,?,?,?)",
            {big ? made.big_id : other_id,
             QString("Clip %1 about something copied from a page").arg((i * 104729) % 1000003),
             int((i * 31) % 50000), stored.toString("MM/dd/yyyy HH:mm:ss"), "Mozilla Firefox",
             i % 10 == 0 ? "Bitmap" : "Text", i % 4 == 0 ? "http://example.com/page" : "",
             i % 100 == 0 ? "1K" : ""});
        store.ExecSQL("INSERT INTO BLOBS (ClipID, ITEM) VALUES (?,?)",
                      {store.LastInsertId(), SqlValue::Blob(payload)});
      }
    });
    SqlQuery count = store.Query("SELECT COUNT(*) FROM CLIPDATA WHERE CatID=?", {made.big_id});
    count.Next();
    if (count.Int64(0) < kClips) qFatal("template has %lld clips", count.Int64(0));
    // A complete search index beside it, as a store in use has: the
    // window's background pass then only checks it and measures nothing.
    if (!store.AttachSearchIndex(SearchIndexPathFor(made.path))) qFatal("no search index");
    InTransaction(store, [&] {
      store.ExecSQL(
          "INSERT INTO search.CLIPTEXT (rowid, body) SELECT CLIPID, ? FROM temp.clip_stamps "
          "WHERE TYPE <> 'Bitmap';"
          "INSERT INTO search.INDEXED (CLIPID, STAMP) SELECT CLIPID, STAMP FROM temp.clip_stamps "
          "WHERE TYPE <> 'Bitmap';",
          {IndexedTextForm(PayloadPlainText(payload))});
    });
    MarkSearchIndexClosed(store);
    return made;
  }();
  return t;
}

long ResidentKb() {
  QFile statm("/proc/self/statm");
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.value(1).toLong() * 4;
}

// A started main window on a copy of the template, showing "Big".
struct Window {
  explicit Window(bool with_catid_index = true) {
    QFile::copy(TemplateStore().path, dir.filePath("scrapwell.db3"));
    QFile::copy(SearchIndexPathFor(TemplateStore().path),
                SearchIndexPathFor(dir.filePath("scrapwell.db3")));
    StartupServices services;
    services.resolve_data_folder = [this] { return dir.path(); };
    services.registry = &registry;
    window.set_message_box([](const QString&) {});
    window.FormCreate(services);
    // The category-by-id index speeds the fill; this measures without it.
    if (!with_catid_index) window.store()->ExecSQL("DROP INDEX CLIPDATA_CATID;");
    auto* big = new QTreeWidgetItem(window.etCategories->topLevelItem(0), {"Big"});
    big->setData(0, kCategoryIdRole, TemplateStore().big_id);
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    window.state().list_quiet = true;  // select without filling
    window.etCategories->setCurrentItem(big);
    window.state().list_quiet = false;
  }
  void Fill() {
    window.clip_list().FillClipList();
    // Usable: the view has taken the rows and drawn the first screen.
    window.lstDetails->viewport()->repaint();
  }

  QTemporaryDir dir;
  FakeRegistry registry;
  ClipSession session;
  TfrmMain window{session};
};

// A fill shows the first screen of rows at once and lists the rest in
// pieces on the event loop; `every_row` times the listing of them all.
void FillCategory(benchmark::State& state, bool with_index, bool every_row = false) {
  Window w(with_index);
  long per_row_bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.window.clip_list().Clear();
    const long before = ResidentKb();
    state.ResumeTiming();
    w.Fill();
    if (every_row) w.window.clip_list().CompleteListing();
    state.PauseTiming();
    w.window.clip_list().CompleteListing();
    // The first fill shows what the rows take; later ones reuse freed memory.
    if (per_row_bytes == 0) {
      per_row_bytes =
          (ResidentKb() - before) * 1024 / std::max(1, w.window.clip_list().model().rowCount());
    }
    state.ResumeTiming();
  }
  state.counters["rows"] = w.window.clip_list().model().rowCount();
  state.counters["resident_bytes_per_row"] = per_row_bytes;
  state.counters["sizeof_row"] = sizeof(ClipRow);
}
void BM_FillClipList100k(benchmark::State& state) { FillCategory(state, true); }
BENCHMARK(BM_FillClipList100k)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_FillClipList100kEveryRow(benchmark::State& state) { FillCategory(state, true, true); }
BENCHMARK(BM_FillClipList100kEveryRow)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_FillClipList100kWithoutCatIdIndex(benchmark::State& state) { FillCategory(state, false); }
BENCHMARK(BM_FillClipList100kWithoutCatIdIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

// The store's share of a fill: the ids of the category, without the view.
void BM_ReadClipIds100k(benchmark::State& state) {
  Window w;
  size_t ids = 0;
  for (auto _ : state) {
    ids = ReadClipIds(*w.window.store(), TemplateStore().big_id, false).ids.size();
  }
  state.counters["rows"] = ids;
}
BENCHMARK(BM_ReadClipIds100k)->Unit(benchmark::kMillisecond)->Iterations(5);

void SortBy(benchmark::State& state, int column) {
  Window w;
  w.Fill();
  w.window.clip_list().CompleteListing();
  for (auto _ : state) {
    w.window.clip_list().lstDetailsColumnClick(column);
    w.window.lstDetails->viewport()->repaint();
  }
  state.counters["rows"] = w.window.clip_list().model().rowCount();
}
void BM_SortByDate100k(benchmark::State& state) { SortBy(state, kDateColumn); }
BENCHMARK(BM_SortByDate100k)->Unit(benchmark::kMillisecond)->Iterations(5);
void BM_SortByName100k(benchmark::State& state) { SortBy(state, kNameColumn); }
BENCHMARK(BM_SortByName100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Export Category List" of the 100,000 rows to each format, through the
// command with the save dialog answered; the file is written. Aim: 500 ms.
void ExportTo(benchmark::State& state, const QString& extension) {
  Window w;
  w.Fill();
  const QString path = w.dir.filePath("list." + extension);
  w.window.set_save_file_picker([&](const QString&, const QStringList&) { return path; });
  for (auto _ : state) {
    w.window.findChild<QAction*>("ExportCategoryList1")->trigger();
  }
  state.counters["rows"] = w.window.clip_list().model().rowCount();
  state.counters["file_MB"] = QFileInfo(path).size() / 1e6;
}
void BM_Export100kCsv(benchmark::State& state) { ExportTo(state, "csv"); }
BENCHMARK(BM_Export100kCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_Export100kHtml(benchmark::State& state) { ExportTo(state, "htm"); }
BENCHMARK(BM_Export100kHtml)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_Export100kText(benchmark::State& state) { ExportTo(state, "txt"); }
BENCHMARK(BM_Export100kText)->Unit(benchmark::kMillisecond)->Iterations(3);

// The export's first step alone: every row read and its cells made.
void BM_ExportRows100k(benchmark::State& state) {
  Window w;
  w.Fill();
  size_t rows = 0;
  for (auto _ : state) rows = w.window.export_commands().ListToExport().rows.size();
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ExportRows100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store's share of that: the rows read, 4,096 a statement.
void BM_ReadRows100k(benchmark::State& state) {
  Window w;
  w.Fill();
  w.window.clip_list().CompleteListing();
  const ClipListModel& model = w.window.clip_list().model();
  size_t rows = 0;
  for (auto _ : state) {
    rows = 0;
    for (int first = 0; first < model.rowCount(); first += 4096) {
      rows += model.ReadRows(first, 4096).size();
    }
  }
  state.counters["rows"] = double(rows);
}
BENCHMARK(BM_ReadRows100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// 1,000 rows spread over the list (every 100th) go to the Trash.
void BM_Delete1000SelectedRows(benchmark::State& state) {
  Window w;
  const qint64 trash = w.window.session().categories.trash_cat_id.toLongLong();
  for (auto _ : state) {
    state.PauseTiming();
    w.window.store()->ExecSQL("UPDATE CLIPDATA SET CatID=? WHERE CatID=?;",
                              {TemplateStore().big_id, trash});
    w.Fill();
    w.window.clip_list().CompleteListing();
    QItemSelection selection;
    const ClipListModel& model = w.window.clip_list().model();
    for (int i = 0; i < kDeleted; ++i) {
      selection.select(model.index(i * 100, 0), model.index(i * 100, kClipListColumnCount - 1));
    }
    w.window.lstDetails->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    state.ResumeTiming();
    w.window.clip_list().popDetDelClick();
    w.window.lstDetails->viewport()->repaint();
  }
  state.counters["rows_left"] = w.window.clip_list().model().rowCount();
}
BENCHMARK(BM_Delete1000SelectedRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// "&Delete Category" on "Big": its 100,000 clips and their payloads go in one
// transaction, with secure delete on (the store's setting).
void BM_DeleteCategoryOf100kClips(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<Window>();
    CategoryDialogs dialogs;
    dialogs.ask_warning = [](const QString&) { return true; };
    w->window.category_pane().set_dialogs(dialogs);
    state.ResumeTiming();
    w->window.category_pane().mnuDeleteClick();
    state.PauseTiming();
    {
      SqlQuery left = w->window.store()->Query("SELECT COUNT(*) FROM CLIPDATA WHERE CatID=?",
                                               {TemplateStore().big_id});
      if (!left.Next() || left.Int64(0) != 0) state.SkipWithError("clips left");
    }
    w.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteCategoryOf100kClips)->Unit(benchmark::kMillisecond)->Iterations(2);

// "New &Category" when the tree already holds 1,999 categories: the row, the
// node and the whole tree saved.
void BM_CreateThe2000thCategory(benchmark::State& state) {
  Window w;
  ClipStore& store = *w.window.store();
  QTreeWidgetItem* root = w.window.etCategories->topLevelItem(0);
  const qint64 trash = w.window.session().categories.trash_cat_id.toLongLong();
  InTransaction(store, [&] {
    // 1,999 categories (the default and "Big" among them) and the Trash.
    while (root->childCount() < 2000) {
      AddCategoryItem(root, CreateCategory(store, 0, "Category"), "Category", trash);
    }
  });
  CategoryDialogs dialogs;
  dialogs.ask_name = [](const QString&) { return QString("Two thousandth"); };
  w.window.category_pane().set_dialogs(dialogs);
  w.window.category_pane().SaveCategoryTree();
  w.window.state().list_quiet = true;  // the root is chosen without listing it
  w.window.etCategories->setCurrentItem(root);
  w.window.state().list_quiet = false;
  for (auto _ : state) w.window.category_pane().mnuCategoryClick();
  state.counters["categories"] = root->childCount();
}
BENCHMARK(BM_CreateThe2000thCategory)->Unit(benchmark::kMillisecond)->Iterations(5);

// The settings and purge options read, the five pages built and the dialog
// drawn once.
void BM_OpenOptionsDialog(benchmark::State& state) {
  Window w;
  const ClipSession& session = w.window.session();
  for (auto _ : state) {
    const OptionsChoices current =
        ReadOptionsChoices(*session.store, session.settings, w.registry,
                           session.categories.default_cat_id.toLongLong(),
                           session.categories.trash_cat_id.toLongLong());
    TfrmSettings dialog(&w.window, current, {});
    dialog.show();
    dialog.repaint();
    state.PauseTiming();
    dialog.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenOptionsDialog)->Unit(benchmark::kMillisecond)->Iterations(5);

// 20 rules on the window title; the last one sends every third clip
// ("... 3 about ...", about a third of them) to another category.
void BM_FilterSelected100kWith20Rules(benchmark::State& state) {
  Window w;
  ClipStore& store = *w.window.store();
  const qint64 filed = CreateCategory(store, 0, "Filed");
  QStringList order;
  for (int i = 0; i < 20; ++i) {
    const QString name = QString("rule %1").arg(i);
    const bool last = i == 19;
    InsertRule(store, {name, last ? "3" : "1", "0", last ? "3 about" : QString("Window %1").arg(i),
                       "-", "-", "", "0", QString::number(filed), "0", "", "", ""});
    order.append(name);
  }
  WriteRuleOrder(store, order);
  int moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    store.ExecSQL("UPDATE CLIPDATA SET CatID=? WHERE CatID=?;", {TemplateStore().big_id, filed});
    w.Fill();
    w.window.clip_list().SelectAll();
    const int before = w.window.clip_list().model().rowCount();
    state.ResumeTiming();
    w.window.findChild<QAction*>("mnuProcessRules")->trigger();
    w.window.lstDetails->viewport()->repaint();
    moved = before - w.window.clip_list().model().rowCount();
  }
  state.counters["rows_moved"] = moved;
}
BENCHMARK(BM_FilterSelected100kWith20Rules)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return scrapwell::RunWidgetBenchmarks(argc, argv, [] { TemplateStore(); });
}
