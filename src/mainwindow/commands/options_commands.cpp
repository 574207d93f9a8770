#include "mainwindow/commands/options_commands.h"

#include "clips/busy_cursor.h"
#include "clips/clip_session.h"
#include "clips/data_folder_move.h"
#include "mainwindow/common/command_set.h"
#include "store/options_store.h"

namespace scrapwell {

OptionsCommands::OptionsCommands(OptionsCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  // The tray's item forwards to this one (Tray), so it is not handled here too.
  s_.commands.OnTriggered(Command::Options2, this, [this] { Options2Click(); });
}

void OptionsCommands::Options2Click() {
  ClipSession& session = s_.session;
  Registry* registry = s_.registry ? s_.registry() : nullptr;
  if (dialog_open_ || !session.store || !registry || !s_.ask) return;
  dialog_open_ = true;
  const struct Closed {
    bool& open;
    ~Closed() { open = false; }
  } closed{dialog_open_};
  const qint64 default_id = session.categories.default_cat_id.toLongLong();
  const qint64 trash_id = session.categories.trash_cat_id.toLongLong();
  OptionsChoices current =
      ReadOptionsChoices(*session.store, session.settings, *registry, default_id, trash_id);
  current.data_folder = session.data_folder;
  current.data_folder_fixed = s_.data_folder_fixed && s_.data_folder_fixed();
  current.browser_available = s_.browser_available && s_.browser_available();

  if (s_.suspend_global_hotkeys) s_.suspend_global_hotkeys();
  // Whatever happens below, the settings are applied and the hotkeys are
  // back when the command ends: Cancel too, and a store error too.
  const struct Reapply {
    OptionsCommandsServices& s;
    ~Reapply() {
      try {
        if (s.reload_settings) s.reload_settings();
      } catch (...) {
        // The command's own error is the one shown; the hotkeys still go back.
      }
      if (s.register_global_hotkeys) s.register_global_hotkeys();
    }
  } reapply{s_};

  const std::optional<OptionsChoices> chosen = s_.ask(current);
  if (!chosen || session.store->read_only()) return;
  QStringList problems;
  {
    BusyCursor busy;
    problems =
        StoreOptionsChoices(*session.store, *registry, s_.protection ? s_.protection() : nullptr,
                            *chosen, {default_id, trash_id, s_.executable_path});
    if (!chosen->data_folder_fixed && chosen->data_folder != current.data_folder) {
      const QString failure = MoveClipDatabase(session, chosen->data_folder, registry);
      if (!failure.isEmpty()) {
        problems.append(failure);
      } else if (s_.database_moved) {
        s_.database_moved();
      }
    }
  }
  if (!problems.isEmpty() && s_.show_message) s_.show_message(problems.join('\n'));
}

}  // namespace scrapwell
