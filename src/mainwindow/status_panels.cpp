/*
 * Adds three framed label panels to the status bar and reads or sets their text by index, 0 to 2.
 */
#include "mainwindow/status_panels.h"

#include <QLabel>
#include <QStatusBar>

namespace scrapwell {

StatusPanels::StatusPanels(QStatusBar* bar, const QString& default_text) : QObject(bar) {
  bar->setObjectName("StatusBar1");
  bar->setSizeGripEnabled(true);
  const int widths[] = {200, 200, 322};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QString("StatusPanel%1").arg(i + 1));
    panel->setMinimumWidth(widths[i]);
    panel->setFrameShape(QFrame::StyledPanel);
    if (i == 2) panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Only the right-aligned third panel gets stretch, so it takes the bar's spare width.
    bar->addWidget(panel, i == 2 ? 1 : 0);
    panels_.append(panel);
  }
  panels_[0]->setText(default_text);
}

// panel is not range-checked; it must be 0, 1 or 2.
QString StatusPanels::Text(int panel) const { return panels_[panel]->text(); }

void StatusPanels::SetText(int panel, const QString& text) { panels_[panel]->setText(text); }

}  // namespace scrapwell
