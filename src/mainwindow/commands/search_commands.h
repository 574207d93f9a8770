#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "clips/clip_search.h"

class QWidget;

namespace scrapwell {

class CommandSet;
class SearchIndexSync;
class TfrmFind;
struct ClipSession;
struct MainState;

// What searching works with; everything outlives the part.
struct SearchCommandsServices {
  ClipSession& session;
  MainState& state;
  const CommandSet& commands;
  // Lists the hits (clip ids, in order) in the clip list in place of the
  // category's clips.
  std::function<void(std::vector<qint64> clip_ids)> show_hits;
  // The main window: the dialog's owner, placed from its corner.
  QWidget& window;
  // The category selected in the tree; 0 when none.
  std::function<qint64()> current_category_id{};
  // Sets a status panel's text and paints it at once (a search runs on the
  // GUI thread and reports its progress while it runs).
  std::function<void(int panel, const QString& text)> show_status{};
  // Brings the viewer's "Comments" tab to the front.
  std::function<void()> show_comments_tab{};
  std::function<void(const QString& text)> show_message{};
  // Called with the dialog once it is shown (tests drive it); may be empty.
  std::function<void(TfrmFind&)> dialog_opened{};
};

// "Search Clips..." and the search index behind it. The dialog's search
// fills the clip list with the hits (FindNow); the index is attached when
// the store opens and filled in the background when it is new, damaged or
// behind the clips, with its progress on the status bar.
class SearchCommands : public QObject {
  Q_OBJECT
 public:
  explicit SearchCommands(SearchCommandsServices services, QObject* parent = nullptr);
  ~SearchCommands() override;

  // Attaches the search index beside the open store and, after
  // `delay_ms`, starts bringing it up to date.
  void StartIndex(int delay_ms);
  // Stops bringing the index up to date, before the store closes.
  void StopIndex();
  // The store went over to another file: the pass on the old one ends, and
  // the index beside the new file is filled at once.
  void RestartIndex();
  // "Search Clips...": the "Find" dialog, modal; the list stays quiet while
  // it is open.
  void Find1Click();
  // "Find Now": runs the search, lists the hits and returns their number.
  // A comments search with hits brings the "Comments" tab to the front.
  int FindNow(const SearchRequest& request);
  // The category "Current Category" means: the selected one, or the
  // default category when none is selected.
  qint64 SearchedCategoryId() const;
  // Null before StartIndex.
  SearchIndexSync* index_sync() { return sync_.get(); }
  // Called with the dialog once it is shown (tests drive it).
  void set_dialog_opened(std::function<void(TfrmFind&)> opened) {
    s_.dialog_opened = std::move(opened);
  }

 signals:
  // A background pass over the index ended (tests wait for it).
  void IndexSyncFinished(bool complete);

 private:
  void StartIndexSync();

  SearchCommandsServices s_;
  std::unique_ptr<SearchIndexSync> sync_;
};

}  // namespace scrapwell
