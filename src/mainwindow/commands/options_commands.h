#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "store/options_choices.h"

class QWidget;

namespace scrapwell {

class CommandSet;
class DataProtection;
class Registry;
struct ClipSession;

// What the Options commands work with; everything outlives them.
struct OptionsCommandsServices {
  ClipSession& session;
  const CommandSet& commands;
  // The registry behind autostart, the splash switch and "DataDir", and
  // the protection of the stored password; known once start-up has run.
  std::function<Registry*()> registry{};
  std::function<DataProtection*()> protection{};
  // The executable, for the autostart entry.
  QString executable_path{};
  // A portable install keeps its database beside the program.
  std::function<bool()> data_folder_fixed{};
  std::function<bool()> browser_available{};
  // The global hotkeys are freed while the dialog is open, so its hotkey
  // boxes can take those keys, and registered again afterwards.
  std::function<void()> suspend_global_hotkeys{};
  std::function<void()> register_global_hotkeys{};
  // The clip database went over to another folder: work that runs on its
  // file (the search index's pass) starts again there.
  std::function<void()> database_moved{};
  // Reads the settings again and applies them to the window.
  std::function<void()> reload_settings{};
  std::function<void(const QString&)> show_message{};
  // The Options dialog: the choices after OK, nullopt after Cancel.
  std::function<std::optional<OptionsChoices>(const OptionsChoices&)> ask{};
};

// "&Options ..." (menu) and "Options ..." (tray): the Options dialog on the
// settings, the two purge options and the data folder, storing what OK
// says and moving the clip database when its folder changed.
class OptionsCommands : public QObject {
  Q_OBJECT
 public:
  explicit OptionsCommands(OptionsCommandsServices services, QObject* parent = nullptr);

  // The whole flow; nothing while the dialog is open already.
  void Options2Click();
  bool dialog_open() const { return dialog_open_; }

  void set_dialog(std::function<std::optional<OptionsChoices>(const OptionsChoices&)> ask) {
    s_.ask = std::move(ask);
  }

 private:
  OptionsCommandsServices s_;
  bool dialog_open_ = false;
};

}  // namespace scrapwell
