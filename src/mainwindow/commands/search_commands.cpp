#include "mainwindow/commands/search_commands.h"

#include <QTimer>
#include <QWidget>

#include "clips/busy_cursor.h"
#include "clips/clip_session.h"
#include "clips/search_index_sync.h"
#include "dialogs/tfrm_find.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "store/search_index.h"

namespace scrapwell {
namespace {

constexpr int kMessagePanel = 0;
constexpr int kListPanel = 2;
// The dialog's place, from the main window's top left corner.
constexpr QPoint kDialogOffset(15, 90);
// A content search that reads the clips one by one says how far it got
// every so many clips: often enough to see it move, not so often that
// painting slows it down.
constexpr qint64 kProgressEvery = 64;

}  // namespace

SearchCommands::SearchCommands(SearchCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.commands.OnTriggered({Command::Find1, Command::tbSearch}, this, [this] { Find1Click(); });
}

SearchCommands::~SearchCommands() = default;

void SearchCommands::StartIndex(int delay_ms) {
  ClipStore* store = s_.session.store.get();
  if (!store || !store->AttachSearchIndex(SearchIndexPathFor(store->file_path()))) return;
  sync_ = std::make_unique<SearchIndexSync>(*store);
  connect(sync_.get(), &SearchIndexSync::Progress, this, [this](int percent) {
    s_.show_status(kMessagePanel, QStringLiteral("Indexing clips for search: %1%").arg(percent));
  });
  connect(sync_.get(), &SearchIndexSync::Finished, this, [this](bool complete) {
    s_.show_status(kMessagePanel, complete ? QString()
                                           : QStringLiteral("The search index could not be "
                                                            "filled; searches read every clip."));
    emit IndexSyncFinished(complete);
  });
  // After a run that did not end cleanly the file is checked first.
  const bool check_file = !SearchIndexClosedCleanly(*store);
  // Started once the window is up, so that filling the index never delays
  // the start.
  QTimer::singleShot(delay_ms, this, Guarded([this, check_file] {
                       if (sync_) sync_->Start(check_file);
                     }));
}

void SearchCommands::StopIndex() {
  sync_.reset();
  ClipStore* store = s_.session.store.get();
  if (store && store->search_index_attached()) MarkSearchIndexClosed(*store);
}

void SearchCommands::RestartIndex() {
  // Gone before the new pass starts: what the old one still has queued
  // goes with it.
  sync_.reset();
  StartIndex(0);
}

void SearchCommands::StartIndexSync() {
  if (sync_) sync_->Start();
}

qint64 SearchCommands::SearchedCategoryId() const {
  const qint64 selected = s_.current_category_id ? s_.current_category_id() : 0;
  return selected != 0 ? selected : s_.session.categories.default_cat_id.toLongLong();
}

void SearchCommands::Find1Click() {
  if (!s_.session.store) return;
  TfrmFind dialog(
      &s_.window, SearchedCategoryId(),
      [this](const SearchRequest& request) { return FindNow(request); }, s_.show_message);
  dialog.move(s_.window.frameGeometry().topLeft() + kDialogOffset);
  // The list fills without touching the status bar or the viewer while the
  // dialog is open.
  s_.state.list_quiet = true;
  if (s_.dialog_opened) {
    QTimer::singleShot(0, &dialog, [this, &dialog] { s_.dialog_opened(dialog); });
  }
  dialog.exec();
  s_.state.list_quiet = false;
}

int SearchCommands::FindNow(const SearchRequest& request) {
  ClipStore* store = s_.session.store.get();
  if (!store) return 0;
  SearchOutcome outcome;
  {
    BusyCursor busy;
    outcome = SearchClips(*store, request, [this](qint64 looked_at) {
      if (looked_at % kProgressEvery != 1) return;
      s_.show_status(kListPanel, "Searching Item " + QString::number(looked_at) + "        ");
    });
  }
  // A content search that had to read the clips has the index brought up
  // to date for the next one.
  if (outcome.scanned) StartIndexSync();
  const int hits = int(outcome.clip_ids.size());
  s_.show_hits(std::move(outcome.clip_ids));
  if (hits > 0 && request.field == SearchField::kComments) s_.show_comments_tab();
  return hits;
}

}  // namespace scrapwell
