#include "mainwindow/frame/status_panels.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStatusBar>
#include <algorithm>

namespace scrapwell {
namespace {

// Holds one panel's label outside the status bar's layout. A label in the
// layout has the bar, and then the whole window, laid out and drawn again at
// every new text, and the panels change at every copy. Here a new text
// redraws the label alone; the bar is laid out again only when the text
// needs another width.
class PanelHolder : public QWidget {
 public:
  PanelHolder(QLabel* label, int minimum_width, QWidget* parent) : QWidget(parent), label_(label) {
    label_->setParent(this);
    setMinimumWidth(minimum_width);
    label_->setText("Xg");  // one line of text
    height_ = label_->sizeHint().height();
    label_->clear();
  }
  QSize sizeHint() const override {
    laid_out_width_ = WidthForText();
    return QSize(laid_out_width_, height_);
  }
  QSize minimumSizeHint() const override { return QSize(minimumWidth(), height_); }

 protected:
  bool event(QEvent* event) override {
    // The label asks its parent for a layout when its text changes, but
    // only while the parent is visible: a text set while the window was
    // hidden is measured when the holder shows.
    const bool layout_request = event->type() == QEvent::LayoutRequest;
    if (layout_request || event->type() == QEvent::Show) {
      if (WidthForText() != laid_out_width_) updateGeometry();
    }
    return layout_request ? true : QWidget::event(event);
  }
  void resizeEvent(QResizeEvent* event) override {
    label_->setGeometry(QRect(QPoint(), event->size()));
  }

 private:
  int WidthForText() const { return std::max(minimumWidth(), label_->sizeHint().width()); }

  QLabel* label_;
  int height_ = 0;
  // The width the status bar's layout last asked for.
  mutable int laid_out_width_ = -1;
};

}  // namespace

StatusPanels::StatusPanels(QStatusBar* bar, const QString& default_text) : QObject(bar) {
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(true);
  const int widths[] = {200, 200, 322};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel;
    panel->setObjectName(QString("StatusPanel%1").arg(i + 1));
    panel->setFrameShape(QFrame::StyledPanel);
    if (i == 2) panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addWidget(new PanelHolder(panel, widths[i], bar), i == 2 ? 1 : 0);
    panels_.append(panel);
  }
  panels_[0]->setText(default_text);
}

QString StatusPanels::Text(int panel) const { return panels_[panel]->text(); }

void StatusPanels::SetText(int panel, const QString& text) { panels_[panel]->setText(text); }

}  // namespace scrapwell
