/*
 * Implements the upgrade progress calls as a small fixed-size dialog with one centred label,
 * redrawn at once on each step.
 */
#include "app/upgrade_window.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace scrapwell {

TfrmUpdate::TfrmUpdate()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("tfrmUpdate");
  setWindowTitle("Database Upgrade....");
  label_ = new QLabel(this);
  label_->setObjectName("Label1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 0, 8, 0);
  layout->addWidget(label_);
  setFixedSize(367, 30);
}

void TfrmUpdate::Show() {
  if (QScreen* screen = QApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // Centres the window in the primary screen's free area; with no primary screen it stays where
    // the system puts it.
    move(available.center() - rect().center());
  }
  show();
  QApplication::processEvents();
}

void TfrmUpdate::SetStep(const QString& label) {
  label_->setText(label);
  // repaint() draws the new text immediately instead of queueing a paint.
  label_->repaint();
  QApplication::processEvents();
}

void TfrmUpdate::Close() { close(); }

QString TfrmUpdate::label_text() const { return label_->text(); }

}  // namespace scrapwell
