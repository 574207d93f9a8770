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
// Esc, or any other window becoming active (a click outside it), cancel it.
// Each row keeps its clip's id, so the clip chosen is the clip the row
// showed, whatever was stored since.
//
// It is a window of its own that the window manager activates, never a
// menu-like popup: such a popup gets the keys only by grabbing the keyboard,
// which fails while the user still holds the hotkey that opened it.
class TfrmCTRLV : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCTRLV(QWidget* parent = nullptr);

  // One row per clip, in the order given; the first row is selected.
  void SetClips(const std::vector<RecentClip>& clips,
                const std::function<QIcon(const RecentClip&)>& icon);
  // The id of the clip whose row is selected; 0 when none is.
  qint64 SelectedClipId() const;
  // What "Item &Preview" shows for a clip (next to its row); without it the
  // item is not offered.
  void set_preview(std::function<QString(qint64 clip_id)> preview);
  // Run once the popup is on the screen: it asks for the keyboard focus.
  void set_on_shown(std::function<void()> on_shown) { on_shown_ = std::move(on_shown); }

  QListWidget* LstClips2 = nullptr;
  QMenu* popPicker = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void done(int result) override;

 private:
  void ShowPreview();

  QAction* preview_action_ = nullptr;
  std::function<QString(qint64)> preview_;
  std::function<void()> on_shown_;
  // Set once the popup has been active: losing that cancels it.
  bool was_active_ = false;
  bool closing_ = false;
};

}  // namespace scrapwell
