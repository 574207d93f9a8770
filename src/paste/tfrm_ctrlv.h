#pragma once

#include <QDialog>
#include <QIcon>
#include <functional>
#include <vector>

#include "store/recent_clips.h"

class QAction;
class QListWidget;
class QMenu;

namespace scrapwell {

// The picker's popup: a small borderless list of clips that the user can
// resize by its corner. Enter, a double click or "Paste &Item" accept it;
// Esc or a click outside it cancel it. Each row keeps its clip's id, so
// the clip chosen is the clip the row showed, whatever was stored since.
class TfrmCTRLV : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCTRLV(QWidget* parent = nullptr);

  // One row per clip, in the order given; the first row is selected.
  void SetClips(const std::vector<RecentClip>& clips,
                const std::function<QIcon(const RecentClip&)>& icon);
  // The id of the clip whose row is selected; 0 when none is.
  qint64 SelectedClipId() const;
  // What "Item &Preview" shows for a clip; by default nothing is offered.
  void set_preview(std::function<QString(qint64 clip_id)> preview);

  QListWidget* LstClips2 = nullptr;
  QMenu* popPicker = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPreview();

  QAction* preview_action_ = nullptr;
  std::function<QString(qint64)> preview_;
};

}  // namespace scrapwell
