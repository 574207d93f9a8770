#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "store/rule_records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace scrapwell {

class ClipStore;

// What the rule dialogs need of the rest of the program.
struct RuleDialogServices {
  ClipStore& store;
  // Shows an information box with an OK button; returns once it is closed.
  std::function<void(const QString& text)> show_message;
  // Fills `tree` with a copy of the main window's category tree (the same
  // items and icons); every item carries its category id as Qt::UserRole
  // data of column 0.
  std::function<void(QTreeWidget& tree)> copy_category_tree;
  // Asks for a new category's name and makes it under `parent` of `tree`
  // (an item of the copy): its row, its item in the copy, and the same in
  // the main window's tree, which is stored. The new item; null when the
  // user gave no name.
  std::function<QTreeWidgetItem*(QTreeWidget& tree, QTreeWidgetItem* parent)> new_category;
};

// The field captions in code order: a rule stores the index of its field.
inline constexpr const char* kRuleFieldCaptions[] = {
    "Text", "Window", "URL", "Name", "Is Text", "Is RTF", "Is Image", "Is DropFile"};
inline constexpr const char* kRuleOperationCaptions[] = {"contains", "does not contain",
                                                         "is equal to", "does not equal"};

// "Edit Rule": one rule's conditions and actions.
//
// Opened with a rule's name it shows that rule as stored, untrimmed, so that
// saving it unchanged writes the same row. "Save" checks the entries in a
// fixed order and at the first fault says so and puts the focus on the
// faulty control. A new rule's row is added and filled in one transaction
// ("Error: A rule with that name may already exist." when the name is
// taken); an existing rule's row is rewritten, its name too. A pattern that
// does not compile is refused with PCRE2's message. Line breaks cannot be
// typed into the one-line fields: the replacement escapes stand for them.
class TfrmNewRule : public QDialog {
  Q_OBJECT
 public:
  TfrmNewRule(const RuleDialogServices& services, std::optional<QString> opening_name,
              QWidget* parent = nullptr);

  // Shows the editor modally over `owner`: the saved rule's name, or
  // nullopt when nothing was saved.
  static std::optional<QString> Edit(const RuleDialogServices& services,
                                     std::optional<QString> opening_name, QWidget* owner);

  // The rule as the controls describe it now (what "Save" writes).
  RuleRecord RuleFromControls() const;
  const std::optional<QString>& saved_name() const { return saved_name_; }

  QLineEdit* edtName = nullptr;
  QComboBox* cbField1 = nullptr;
  QComboBox* cbOp1 = nullptr;
  QLineEdit* edtVal1 = nullptr;
  QCheckBox* chkAnd = nullptr;
  QCheckBox* chkOr = nullptr;
  QComboBox* cbField2 = nullptr;
  QComboBox* cbOp2 = nullptr;
  QLineEdit* edtVal2 = nullptr;
  QGroupBox* gbActions = nullptr;
  QCheckBox* chkIgnore = nullptr;
  QCheckBox* chkTransfer = nullptr;
  QCheckBox* chkPrompt = nullptr;
  QCheckBox* chkReplace = nullptr;
  QLineEdit* edtRepSrc = nullptr;
  QLineEdit* edtRepNew = nullptr;
  QLabel* lblWith = nullptr;
  QPushButton* btnExpand = nullptr;
  QCheckBox* chkPaste = nullptr;
  QLineEdit* edtPasteWin = nullptr;
  QTreeWidget* tvCategories = nullptr;
  QPushButton* btnNewCategory = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;

  // The texts "Save" shows for each fault.
  static constexpr char kNoName[] = "Please enter a name to identify this rule.";
  static constexpr char kNoField[] = "Please select a field.";
  static constexpr char kNoOperation[] = "Please select an operation.";
  static constexpr char kNoSecondField[] = "Please select a second field.";
  static constexpr char kNoSecondOperation[] = "Please select a second operation.";
  static constexpr char kNoFolder[] = "Please select a folder for the transfer.";
  static constexpr char kNameTaken[] = "Error: A rule with that name may already exist.";

 private:
  void BuildWidgets();
  void LoadRule();
  void FieldChosen(QComboBox* field, QComboBox* operation, QLineEdit* value);
  // "And" and "Or" exclude each other.
  void LogicToggled(QCheckBox* other, bool on);
  void EnableSecondCondition();
  void IgnoreToggled(bool on);
  void TransferToggled(bool on);
  void PromptToggled(bool on);
  void ShowActionFields();
  void NewCategoryClick();
  void ExpandClick();
  void SaveClick();
  // The first fault of the entries: its message and its control.
  std::optional<std::pair<QString, QWidget*>> FirstFault() const;

  RuleDialogServices services_;
  std::optional<QString> opening_name_;
  std::optional<QString> saved_name_;
};

}  // namespace scrapwell
