/*
 * RulesCommands applies the filing rules in three places. CaptureVerdict decides each new
 * capture's category, Filters1Click opens the rule editor, and mnuProcessRulesClick refiles the
 * selected clips. All of them reach the store through the session. Without a store the commands do
 * nothing, and a capture gets the default category's verdict.
 */
#include "mainwindow/commands/rules_commands.h"

#include <exception>
#include <optional>

#include "capture/rules_engine.h"
#include "clips/clip_session.h"
#include "dialogs/tfrm_rules.h"
#include "mainwindow/common/clip_selection.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/transaction.h"

namespace scrapwell {

RulesCommands::RulesCommands(RulesCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.commands.OnTriggered({Command::Filters1, Command::tbFilters}, this,
                          [this] { Filters1Click(); });
  s_.commands.OnTriggered(Command::mnuProcessRules, this, [this] { mnuProcessRulesClick(); });
}

RuleVerdict RulesCommands::CaptureVerdict(const RuleInput& clip) const {
  // toLongLong yields 0 when the stored id is not a number.
  const qint64 default_category = s_.session.categories.default_cat_id.toLongLong();
  if (!s_.session.store) return DefaultCategoryVerdict(default_category);
  // The enabled flag is passed as a lambda, so the evaluator reads its value at evaluation time.
  return EvaluateRulesForCapture({*s_.session.store, [this] { return s_.state.rules_enabled; },
                                  [default_category] { return default_category; }, s_.notice},
                                 clip);
}

RuleDialogServices RulesCommands::DialogServices() const {
  return {*s_.session.store, s_.show_message, s_.copy_category_tree, s_.new_category};
}

void RulesCommands::Filters1Click() {
  if (!s_.session.store) return;
  TfrmRules::Run(DialogServices(), &s_.owner);
}

void RulesCommands::mnuProcessRulesClick() {
  // With rules disabled the command does nothing at all.
  if (!s_.session.store || !s_.state.rules_enabled) return;
  const ClipStore& store = *s_.session.store;
  const std::vector<RuleRecord> rules = ReadRulesInOrder(store);
  const qint64 default_category = s_.session.categories.default_cat_id.toLongLong();
  const std::vector<ClipRow> selected = s_.selection.SelectedClips();
  if (selected.empty()) return;
  // Edits are written back only once there are selected clips, and before any category changes.
  s_.write_back_shown_clip();
  struct Move {
    qint64 clip_id;
    qint64 category_id;
  };
  std::vector<Move> moves;
  const qint64 shown_category = s_.selection.CurrentCategoryId();
  for (const ClipRow& row : selected) {
    const RuleInput clip{row.name, row.window, CaptureTypeCodeOf(row.type), QString(), row.url};
    const std::optional<qint64> category = FilterTarget(store, rules, clip, default_category);
    // A clip with no target, or whose target is the shown category, is skipped: a rule giving
    // category 5 while 5 is listed moves nothing.
    if (category && *category != shown_category) moves.push_back({row.id, *category});
  }
  if (moves.empty()) return;
  std::exception_ptr failure;
  ClipStore& writable = *s_.session.store;
  // moved holds the moves that succeeded; if one throws, failure is set and the rest are not made.
  const std::vector<Move> moved = WriteEachInTransaction(
      writable, moves,
      [&](const Move& move) { SetClipCategory(writable, move.clip_id, move.category_id); },
      failure);
  std::vector<qint64> moved_ids;
  for (const Move& move : moved) moved_ids.push_back(move.clip_id);
  // The list shows the moves made before any error is raised.
  emit ClipsMoved(moved_ids);
  // Rethrown only after the signal, so the list already shows the clips that did move.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace scrapwell
