/*
 * Hooks the "Filters / Rules" and "Filter Selected Clips" commands to their handlers and answers,
 * for each capture, where its clip goes. Both handlers return at once while the session has no
 * open store.
 */
#include "mainwindow/rules_commands.h"

#include "capture/rules_engine.h"
#include "clips/clip_session.h"
#include "dialogs/tfrm_rules.h"
#include "mainwindow/clip_list.h"
#include "mainwindow/commands.h"
#include "mainwindow/main_state.h"
#include "store/clip_store.h"

namespace scrapwell {

RulesCommands::RulesCommands(RulesCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.commands.OnTriggered(Command::Filters1, this, [this] { Filters1Click(); });
  s_.commands.OnTriggered(Command::mnuProcessRules, this, [this] { mnuProcessRulesClick(); });
}

// The default category is read once per call. The rules switch is passed as a callback, so the
// rule engine reads it while it evaluates. Without a store, the clip goes to the default category.
RuleVerdict RulesCommands::CaptureVerdict(const RuleInput& clip) const {
  const qint64 default_category = s_.session.categories.default_cat_id.toLongLong();
  if (!s_.session.store) return DefaultCategoryVerdict(default_category);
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
  // Does nothing with the rules switched off; otherwise reads the rules once, in order, and has
  // each selected clip refiled to the category that FilterTarget picks for it.
  if (!s_.session.store || !s_.state.rules_enabled) return;
  const ClipStore& store = *s_.session.store;
  const std::vector<RuleRecord> rules = ReadRulesInOrder(store);
  const qint64 default_category = s_.session.categories.default_cat_id.toLongLong();
  s_.clip_list.FilterSelectedClips([&](const ClipRow& row) {
    const RuleInput clip{row.name, row.window, CaptureTypeCodeOf(row.type), QString(), row.url};
    return FilterTarget(store, rules, clip, default_category);
  });
}

}  // namespace scrapwell
