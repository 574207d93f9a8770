/*
 * Builds one QAction for each row of the command table, in table order, so a Command value indexes
 * both kRows and actions_. The static_assert ties the row count to kCommandCount. Each row gives
 * the name, caption, shortcut, hint, enabled state, check state, icon and kind. Separators keep
 * only their caption and name.
 */
#include "mainwindow/common/command_set.h"

#include <QAction>
#include <QKeySequence>

#include "mainwindow/common/theme_icon.h"

namespace scrapwell {
namespace {

enum Enabled : bool { kDisabled = false, kEnabled = true };
enum Check { kPlain, kUnchecked, kChecked };
enum Kind { kWindow, kReminder, kSeparator };

struct CommandRow {
  const char* name;
  const char* caption;
  const char* shortcut;
  const char* hint;
  bool enabled;
  Check check;
  const char* icon;
  Kind kind;
};

constexpr CommandRow kRows[] = {
#define SCRAPWELL_COMMAND_ROW(name, caption, shortcut, hint, enabled, check, icon, kind) \
  {#name, caption, shortcut, hint, enabled, check, icon, kind},
    SCRAPWELL_COMMAND_TABLE(SCRAPWELL_COMMAND_ROW)
#undef SCRAPWELL_COMMAND_ROW
};
static_assert(std::size(kRows) == kCommandCount);

// A hint reads "short|long": the tooltip gets the part before the bar and the status tip the part
// after it. Without a bar, both get the whole hint. An empty short part leaves the tooltip at Qt's
// default.
void SetHint(QAction* action, const QString& hint) {
  const qsizetype bar = hint.indexOf('|');
  const QString short_part = bar < 0 ? hint : hint.left(bar);
  const QString long_part = bar < 0 ? hint : hint.mid(bar + 1);
  if (!short_part.isEmpty()) action->setToolTip(short_part);
  action->setStatusTip(long_part);
}

QAction* MakeAction(QObject* owner, const CommandRow& row) {
  auto* action = new QAction(QString::fromUtf8(row.caption), owner);
  action->setObjectName(row.name);
  if (row.kind == kSeparator) {
    action->setSeparator(true);
    return action;
  }
  if (*row.shortcut) action->setShortcut(QKeySequence(row.shortcut));
  // A reminder's shortcut works only while a widget holding the action has focus.
  if (row.kind == kReminder) action->setShortcutContext(Qt::WidgetShortcut);
  SetHint(action, row.hint);
  action->setEnabled(row.enabled);
  if (row.check != kPlain) {
    action->setCheckable(true);
    action->setChecked(row.check == kChecked);
  }
  // A null icon name means no icon.
  if (row.icon) action->setIcon(ThemeIcon(row.icon));
  return action;
}

}  // namespace

// Relies on the enum and kRows sharing the table's order.
const char* CommandName(Command id) { return kRows[static_cast<std::size_t>(id)].name; }

CommandSet::CommandSet(QObject* parent) : QObject(parent) {
  setObjectName("Commands");
  for (std::size_t i = 0; i < kCommandCount; ++i) actions_[i] = MakeAction(this, kRows[i]);
}

// Linear scan over all actions; an action this set did not make gives nullopt.
std::optional<Command> CommandSet::IdOf(const QAction* action) const {
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    if (actions_[i] == action) return static_cast<Command>(i);
  }
  return std::nullopt;
}

// Const because only the actions change, not the set itself.
void CommandSet::SetEnabled(std::initializer_list<Command> ids, bool enabled) const {
  for (Command id : ids) (*this)[id].setEnabled(enabled);
}

void CommandSet::SetChecked(Command id, bool checked) const { (*this)[id].setChecked(checked); }

bool CommandSet::IsChecked(Command id) const { return (*this)[id].isChecked(); }

}  // namespace scrapwell
