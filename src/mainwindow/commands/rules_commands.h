#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "capture/capture_rules.h"
#include "dialogs/tfrm_new_rule.h"

class QWidget;

namespace scrapwell {

class ClipSelection;
class CommandSet;
struct ClipSession;
struct MainState;

// What the rule commands work with; everything outlives them.
struct RulesCommandsServices {
  ClipSession& session;
  MainState& state;
  const CommandSet& commands;
  // The clips "Filter Selected Clips" files, and the category they are in.
  const ClipSelection& selection;
  // Writes the edits of the shown clip back before clips move.
  std::function<void()> write_back_shown_clip;
  // The window the rule dialogs are centred over.
  QWidget& owner;
  // The main window's category tree for the rule editor (see
  // RuleDialogServices).
  std::function<void(QTreeWidget& tree)> copy_category_tree;
  std::function<QTreeWidgetItem*(QTreeWidget& tree, QTreeWidgetItem* parent)> new_category;
  // Shows an information box with an OK button.
  std::function<void(const QString& text)> show_message;
  // A note in the first status panel (a replace pattern left out).
  std::function<void(const QString& text)> notice;
};

// The rules as the window runs them: "Filters / Rules" opens the rule list,
// "Filter Selected Clips" files the selected clips by the rules again, and
// every capture asks CaptureVerdict what becomes of its clip. The rules are
// read afresh for each capture and each command, once.
class RulesCommands : public QObject {
  Q_OBJECT
 public:
  explicit RulesCommands(RulesCommandsServices services, QObject* parent = nullptr);

  // What the rules decide for a new clip ("Rules Enabled" off: the default
  // category, nothing else).
  RuleVerdict CaptureVerdict(const RuleInput& clip) const;

  void Filters1Click();
  // "Filter Selected Clips": each clip selected now goes to the category the
  // rules give for it (none, or the shown category: it stays). The clips are
  // taken, by id, when the command starts, so a capture meanwhile changes
  // nothing of which clips move. The moves are one transaction; a failing
  // move ends them, the clips moved before it stay moved and the list shows
  // so, and the error is raised at the end.
  void mnuProcessRulesClick();

 signals:
  // Clips `clip_ids` were moved out of the shown category.
  void ClipsMoved(const std::vector<qint64>& clip_ids);

 private:
  RuleDialogServices DialogServices() const;

  RulesCommandsServices s_;
};

}  // namespace scrapwell
