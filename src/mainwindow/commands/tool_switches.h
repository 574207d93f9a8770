#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace scrapwell {

class CommandSet;
struct ClipSession;
struct MainState;

// What the switches work with; everything outlives them.
struct ToolSwitchesServices {
  ClipSession& session;
  MainState& state;
  const CommandSet& commands;
  // Text of status panel `panel` as it stands.
  std::function<QString(int panel)> panel_text;
};

// Two switches of the Tools menu that the window keeps: "FlashPaste On",
// stored as the "FlashPaste" setting and shown in the second status panel,
// and "Rules Enabled", which lasts for the run only.
class ToolSwitches : public QObject {
  Q_OBJECT
 public:
  explicit ToolSwitches(ToolSwitchesServices services, QObject* parent = nullptr);

  // The FlashPaste switch as the loaded settings have it.
  void LoadFlashPaste();
  void mnuFlashPasteClick();
  void mnuRulesOnClick();

 signals:
  void StatusText(int panel, const QString& text);

 private:
  void ShowFlashPaste(bool on);

  ToolSwitchesServices s_;
};

}  // namespace scrapwell
