#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;

namespace scrapwell {

// What the first panel says while nothing else is to be said.
inline constexpr char kDefaultStatusText[] = "Press F1 for Help";

// The three panels of the main window's status bar: hints and notes (0),
// the FlashPaste state (1), and the shown category with its clip count (2).
class StatusPanels : public QObject {
  Q_OBJECT
 public:
  // Adds the panels to `bar`; panel 0 starts with `default_text`.
  StatusPanels(QStatusBar* bar, const QString& default_text);

  QString Text(int panel) const;
  void SetText(int panel, const QString& text);

 private:
  QList<QLabel*> panels_;
};

}  // namespace scrapwell
