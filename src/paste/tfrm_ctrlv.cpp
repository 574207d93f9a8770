/*
 * Builds the picker popup as a frameless, always-on-top tool dialog around one list widget whose
 * rows carry clip ids in Qt::UserRole. Activating a row or choosing the menu's paste item calls
 * accept(); losing activation to another window calls reject(). showEvent resets the activation
 * flags and defers on_shown_ to the event loop. done() sets closing_ so that the loss of
 * activation caused by hiding is not taken as a cancel.
 */
#include "paste/tfrm_ctrlv.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QListWidget>
#include <QMenu>
#include <QSizeGrip>
#include <QTimer>
#include <QToolTip>

namespace scrapwell {
namespace {

constexpr QSize kInitialSize(263, 119);

}  // namespace

TfrmCTRLV::TfrmCTRLV(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("frmCTRLV");
  setWindowTitle("PastePicker");
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  LstClips2 = new QListWidget(this);
  LstClips2->setObjectName("LstClips2");
  LstClips2->setFrameShape(QFrame::NoFrame);
  LstClips2->setSelectionBehavior(QAbstractItemView::SelectRows);
  LstClips2->setUniformItemSizes(true);
  // The colours of a tool tip, as a hint that it goes away again.
  QPalette colours = LstClips2->palette();
  colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
  colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
  LstClips2->setPalette(colours);
  layout->addWidget(LstClips2, 0, 0);
  // The popup has no frame to drag: its corner resizes it.
  layout->addWidget(new QSizeGrip(this), 0, 0, Qt::AlignBottom | Qt::AlignRight);

  // Activating a row accepts the dialog; SelectedClipId then reads the id of the selected row.
  connect(LstClips2, &QListWidget::itemActivated, this, [this] { accept(); });

  popPicker = new QMenu(this);
  QAction* paste = popPicker->addAction("Paste &Item", this, [this] { accept(); });
  popPicker->setDefaultAction(paste);
  preview_action_ = popPicker->addAction("Item &Preview", this, [this] { ShowPreview(); });
  // Stays hidden until set_preview supplies a function.
  preview_action_->setVisible(false);
  LstClips2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(LstClips2, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The press that opened the menu has already selected the row under it.
    if (LstClips2->itemAt(at)) popPicker->popup(LstClips2->viewport()->mapToGlobal(at));
  });
  resize(kInitialSize);
}

void TfrmCTRLV::SetClips(const std::vector<RecentClip>& clips,
                         const std::function<QIcon(const RecentClip&)>& icon) {
  LstClips2->clear();
  for (const RecentClip& clip : clips) {
    auto* row = new QListWidgetItem(icon ? icon(clip) : QIcon(), clip.name, LstClips2);
    // SelectedClipId and ShowPreview read the id back from here, so the result does not depend on
    // row order.
    row->setData(Qt::UserRole, clip.id);
  }
  // Preselecting row 0 lets Enter paste the first clip straight away.
  if (LstClips2->count() > 0) LstClips2->setCurrentRow(0);
}

qint64 TfrmCTRLV::SelectedClipId() const {
  const QList<QListWidgetItem*> selected = LstClips2->selectedItems();
  // Only the first selected row counts; no selection gives 0, which the picker takes as nothing
  // chosen.
  return selected.isEmpty() ? 0 : selected.front()->data(Qt::UserRole).toLongLong();
}

void TfrmCTRLV::set_preview(std::function<QString(qint64)> preview) {
  preview_ = std::move(preview);
  preview_action_->setVisible(bool(preview_));
}

void TfrmCTRLV::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Focus goes to the list so that the arrow keys and Enter act on its rows.
  LstClips2->setFocus();
  // Reset on every show, because done() leaves closing_ set.
  was_active_ = false;
  closing_ = false;
  // The zero timer runs the callback once control returns to the event loop, after this show has
  // completed.
  if (on_shown_) QTimer::singleShot(0, this, [this] { on_shown_(); });
}

void TfrmCTRLV::done(int result) {
  // Hiding gives the activation away; that is no cancel of its own.
  closing_ = true;
  QDialog::done(result);
}

void TfrmCTRLV::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Activation changes are ignored while the popup is hidden or closing.
  if (event->type() != QEvent::ActivationChange || !isVisible() || closing_) return;
  if (isActiveWindow()) {
    was_active_ = true;
  } else if (was_active_ && !popPicker->isVisible()) {
    // The user went to another window.
    reject();
  }
}

void TfrmCTRLV::ShowPreview() {
  QListWidgetItem* row = LstClips2->currentItem();
  if (!row || !preview_) return;
  const QRect at = LstClips2->visualItemRect(row);
  // The tooltip appears at the row's bottom-left corner in global coordinates, with the list as
  // its widget.
  QToolTip::showText(LstClips2->viewport()->mapToGlobal(at.bottomLeft()),
                     preview_(row->data(Qt::UserRole).toLongLong()), LstClips2);
}

}  // namespace scrapwell
