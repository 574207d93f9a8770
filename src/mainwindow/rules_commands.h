#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "capture/capture_rules.h"
#include "dialogs/tfrm_new_rule.h"

class QWidget;

namespace scrapwell {

class ClipList;
class CommandSet;
struct ClipSession;
struct MainState;

// What the rule commands work with; everything outlives them.
struct RulesCommandsServices {
  ClipSession& session;
  MainState& state;
  const CommandSet& commands;
  ClipList& clip_list;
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
  void mnuProcessRulesClick();

 private:
  RuleDialogServices DialogServices() const;

  RulesCommandsServices s_;
};

}  // namespace scrapwell
