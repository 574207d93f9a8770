#pragma once

#include <QObject>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>

#include "mainwindow/common/command_table.h"
#include "store/error_guard.h"

class QAction;

namespace scrapwell {

// The id of every command in command_table.h, named as its control.
enum class Command {
#define SCRAPWELL_COMMAND_ID(name, ...) name,
  SCRAPWELL_COMMAND_TABLE(SCRAPWELL_COMMAND_ID)
#undef SCRAPWELL_COMMAND_ID
};

inline constexpr std::size_t kCommandCount = 0
#define SCRAPWELL_COMMAND_COUNT(name, ...) +1
    SCRAPWELL_COMMAND_TABLE(SCRAPWELL_COMMAND_COUNT)
#undef SCRAPWELL_COMMAND_COUNT
    ;

// The control's name of a command ("mnuExit").
const char* CommandName(Command id);

// One QAction per command, made from the table when the window is built and
// owned by this set. Lookups are by typed id and always find their action.
class CommandSet : public QObject {
  Q_OBJECT
 public:
  explicit CommandSet(QObject* parent = nullptr);

  QAction& operator[](Command id) const { return *actions_[static_cast<std::size_t>(id)]; }

  // Runs `handler` when the command is triggered, through the error guard:
  // a failing store write ends the command with the error box, never inside
  // Qt. `context` ends the connection when it goes.
  template <typename Handler>
  void OnTriggered(Command id, const QObject* context, Handler handler) const {
    Connect(id, context, Guarded([handler = std::move(handler)](bool) { handler(); }));
  }
  template <typename Handler>
  void OnTriggered(std::initializer_list<Command> ids, const QObject* context,
                   Handler handler) const {
    for (Command id : ids) OnTriggered(id, context, handler);
  }

  // Whether anything runs when the command is triggered (a menu item or a
  // button without a handler would do nothing).
  bool HasHandler(Command id) const { return handlers_[static_cast<std::size_t>(id)] > 0; }
  // The command whose action is `action`; nullopt for an action of none.
  std::optional<Command> IdOf(const QAction* action) const;

  void SetEnabled(std::initializer_list<Command> ids, bool enabled) const;
  void SetChecked(Command id, bool checked) const;
  bool IsChecked(Command id) const;

 private:
  template <typename Slot>
  void Connect(Command id, const QObject* context, Slot slot) const;

  std::array<QAction*, kCommandCount> actions_{};
  // How many handlers each command has; counted as they are connected.
  mutable std::array<int, kCommandCount> handlers_{};
};

}  // namespace scrapwell

#include <QAction>

namespace scrapwell {

template <typename Slot>
void CommandSet::Connect(Command id, const QObject* context, Slot slot) const {
  QObject::connect(&(*this)[id], &QAction::triggered, context, std::move(slot));
  ++handlers_[static_cast<std::size_t>(id)];
}

}  // namespace scrapwell
