#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace scrapwell {

class CommandSet;
struct CaptureState;
struct ClipSession;

// What the Help menu works with; everything outlives it.
struct HelpCommandsServices {
  const ClipSession& session;
  // The copies made in this run, for the about box.
  const CaptureState& capture_state;
  const CommandSet& commands;
  // Owner of the about box; F1 is a shortcut of this window.
  QWidget& window;
  // The help file; known once start-up begins.
  std::function<QString()> help_file;
  // Opens a document through the desktop; false when it could not.
  std::function<bool(const QUrl&)> open_url;
  // A note in the status bar.
  std::function<void(const QString&)> notice;
};

// "Help → Contents" (and F1, and the toolbar's Help) opens the help file
// with the desktop's viewer for it; "About" shows the version and counts.
class HelpCommands : public QObject {
  Q_OBJECT
 public:
  explicit HelpCommands(HelpCommandsServices services, QObject* parent = nullptr);

  void HelpContents1Click();
  void About1Click();
  // The about box's text: version, start count and copies made.
  QString AboutText() const;

  void set_url_opener(std::function<bool(const QUrl&)> opener) { s_.open_url = std::move(opener); }

 private:
  HelpCommandsServices s_;
};

}  // namespace scrapwell
