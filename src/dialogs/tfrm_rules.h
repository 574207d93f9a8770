#pragma once

#include <QDialog>

#include "dialogs/tfrm_new_rule.h"

class QListWidget;
class QPushButton;

namespace scrapwell {

// "Rules / Filters": the rules in the order they are tried. "New" and
// "Edit" open the rule editor, "Delete" removes a rule's row at once, the
// arrows move the selected rule. However the dialog closes, the order is
// written to "RuleSeq"; this is the only place it changes.
class TfrmRules : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmRules(const RuleDialogServices& services, QWidget* parent = nullptr);

  // Shows the list modally over `owner`.
  static void Run(const RuleDialogServices& services, QWidget* owner);

  QListWidget* lbRules = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnUp = nullptr;
  QPushButton* btnDown = nullptr;

  // Opens the rule editor; replaceable so tests can stand in for the user.
  using Editor = std::function<std::optional<QString>(
      const RuleDialogServices& services, std::optional<QString> opening_name, QWidget* owner)>;
  void set_editor(Editor editor) { editor_ = std::move(editor); }

  void done(int result) override;

 private:
  void NewClick();
  void EditClick();
  void DeleteClick();
  void MoveSelected(int step);

  RuleDialogServices services_;
  Editor editor_;
};

}  // namespace scrapwell
