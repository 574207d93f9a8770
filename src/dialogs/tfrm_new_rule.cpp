/*
 * Edits one rule record. The constructor builds the controls in BuildWidgets, then LoadRule fills
 * them from the store when opening_name_ names a rule, or sets the defaults for a new rule. Slots
 * on the field choices and check boxes keep the controls consistent: type fields disable their
 * operation and value, And and Or exclude each other and enable the second condition, and Ignore,
 * Transfer and Prompt adjust each other and which action fields show. SaveClick validates with
 * FirstFault, builds a RuleRecord with RuleFromControls, and then inserts or updates it.
 */
#include "dialogs/tfrm_new_rule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <memory>
#include <vector>

#include "capture/regex_replace.h"
#include "dialogs/dialog_placement.h"
#include "dialogs/save_cancel_row.h"
#include "dialogs/tfrm_replace_list.h"
#include "store/error_guard.h"
#include "store/store_error.h"

namespace scrapwell {
namespace {

constexpr int kFirstTypeField = 4;  // "Is Text" and the fields after it test the kind

QComboBox* MakeChoice(const char* name, const auto& captions) {
  auto* box = new QComboBox;
  box->setObjectName(name);
  for (const char* caption : captions) box->addItem(QString::fromLatin1(caption));
  // Each box starts with no choice (-1), so a new rule and an unreadable stored code both show an
  // empty box.
  box->setCurrentIndex(-1);
  return box;
}

// A stored code as a list index: "0" to "9" only; -1 (no choice) otherwise.
int ChoiceOf(const QString& code, int count) {
  // For example, "3" with 10 captions gives 3; "12" or an empty code gives -1; "7" with 5 captions
  // gives -1.
  if (code.size() != 1 || code.at(0) < u'0' || code.at(0) > u'9') return -1;
  const int index = code.at(0).unicode() - u'0';
  return index < count ? index : -1;
}

// A choice as stored: the first character of its index, "-" for none.
QString CodeOf(const QComboBox* box) {
  // left(1) keeps one character, which matches ChoiceOf reading a single digit.
  return box->currentIndex() < 0 ? QString("-") : QString::number(box->currentIndex()).left(1);
}

bool IsTextField(const QComboBox* field) {
  // No choice (-1) counts as neither a text field nor a type field.
  return field->currentIndex() >= 0 && field->currentIndex() < kFirstTypeField;
}

QCheckBox* MakeCheck(const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption));
  box->setObjectName(name);
  return box;
}

}  // namespace

TfrmNewRule::TfrmNewRule(const RuleDialogServices& services, std::optional<QString> opening_name,
                         QWidget* parent)
    : QDialog(parent), services_(services), opening_name_(std::move(opening_name)) {
  setObjectName("frmNewRule");
  setWindowTitle("Edit Rule");
  BuildWidgets();
  LoadRule();
}

std::optional<QString> TfrmNewRule::Edit(const RuleDialogServices& services,
                                         std::optional<QString> opening_name, QWidget* owner) {
  TfrmNewRule dialog(services, std::move(opening_name), owner);
  PlaceOverOwner(dialog, owner);
  dialog.exec();
  return dialog.saved_name();
}

void TfrmNewRule::BuildWidgets() {
  edtName = new QLineEdit;
  edtName->setObjectName("edtName");
  cbField1 = MakeChoice("cbField1", kRuleFieldCaptions);
  cbOp1 = MakeChoice("cbOp1", kRuleOperationCaptions);
  edtVal1 = new QLineEdit;
  edtVal1->setObjectName("edtVal1");
  chkAnd = MakeCheck("chkAnd", "And");
  chkOr = MakeCheck("chkOr", "Or");
  cbField2 = MakeChoice("cbField2", kRuleFieldCaptions);
  cbOp2 = MakeChoice("cbOp2", kRuleOperationCaptions);
  edtVal2 = new QLineEdit;
  edtVal2->setObjectName("edtVal2");

  auto* conditions = new QGridLayout;
  auto* name_row = new QHBoxLayout;
  name_row->addWidget(new QLabel("Rule Name : "));
  name_row->addWidget(edtName);
  conditions->addWidget(cbField1, 0, 0);
  conditions->addWidget(cbOp1, 0, 1);
  conditions->addWidget(edtVal1, 0, 2);
  auto* logic = new QHBoxLayout;
  logic->addWidget(chkAnd);
  logic->addWidget(chkOr);
  logic->addStretch();
  conditions->addLayout(logic, 1, 0, 1, 3);
  conditions->addWidget(cbField2, 2, 0);
  conditions->addWidget(cbOp2, 2, 1);
  conditions->addWidget(edtVal2, 2, 2);

  gbActions = new QGroupBox("Actions : ");
  gbActions->setObjectName("gbActions");
  chkIgnore = MakeCheck("chkIgnore", "Ignore clip altogether.");
  chkTransfer = MakeCheck("chkTransfer", "Transfer to category ...");
  chkPrompt = MakeCheck("chkPrompt", "Prompt for comments.");
  chkReplace = MakeCheck("chkReplace", "Replace all occurences of");
  edtRepSrc = new QLineEdit;
  edtRepSrc->setObjectName("edtRepSrc");
  edtRepNew = new QLineEdit;
  edtRepNew->setObjectName("edtRepNew");
  // A carriage return ends each pattern; a line feed typed or pasted into
  // one would split it unseen (the escape \n stands for one).
  for (QLineEdit* field : {edtRepSrc, edtRepNew}) {
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[^\\n]*"), field));
  }
  btnExpand = new QPushButton(">>");
  btnExpand->setObjectName("btnExpand");
  btnExpand->setToolTip("Expand...");
  // With autoDefault off, Enter while this button has the focus goes to the dialog's default
  // button instead of opening the list editor.
  btnExpand->setAutoDefault(false);
  chkPaste = MakeCheck("chkPaste", "Paste into this window:");
  edtPasteWin = new QLineEdit;
  edtPasteWin->setObjectName("edtPasteWin");
  tvCategories = new QTreeWidget;
  tvCategories->setObjectName("tvCategories");
  tvCategories->setHeaderHidden(true);
  btnNewCategory = new QPushButton("&New Category");
  btnNewCategory->setObjectName("btnNewCategory");
  btnNewCategory->setAutoDefault(false);

  lblWith = new QLabel("with");
  lblWith->setObjectName("lblWith");
  auto* replace_row = new QHBoxLayout;
  replace_row->addWidget(chkReplace);
  replace_row->addWidget(edtRepSrc);
  replace_row->addWidget(lblWith);
  replace_row->addWidget(edtRepNew);
  replace_row->addWidget(btnExpand);
  auto* paste_row = new QHBoxLayout;
  paste_row->addWidget(chkPaste);
  paste_row->addWidget(edtPasteWin);
  auto* actions = new QVBoxLayout(gbActions);
  actions->addWidget(chkIgnore);
  actions->addWidget(chkTransfer);
  actions->addWidget(tvCategories);
  actions->addWidget(btnNewCategory, 0, Qt::AlignLeft);
  actions->addWidget(chkPrompt);
  actions->addLayout(replace_row);
  actions->addLayout(paste_row);

  const SaveCancelRow buttons = MakeSaveCancelRow(this);
  btnSave = buttons.save;
  btnCancel = buttons.cancel;

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(name_row);
  layout->addLayout(conditions);
  layout->addWidget(gbActions);
  layout->addLayout(buttons.layout);

  // Both conditions share FieldChosen, each passing its own operation and value controls.
  connect(cbField1, &QComboBox::currentIndexChanged, this,
          [this] { FieldChosen(cbField1, cbOp1, edtVal1); });
  connect(cbField2, &QComboBox::currentIndexChanged, this,
          [this] { FieldChosen(cbField2, cbOp2, edtVal2); });
  // And and Or each pass the other box, which gets unchecked when this one turns on.
  connect(chkAnd, &QCheckBox::toggled, this, [this](bool on) { LogicToggled(chkOr, on); });
  connect(chkOr, &QCheckBox::toggled, this, [this](bool on) { LogicToggled(chkAnd, on); });
  connect(chkIgnore, &QCheckBox::toggled, this, [this](bool on) { IgnoreToggled(on); });
  connect(chkTransfer, &QCheckBox::toggled, this, [this](bool on) { TransferToggled(on); });
  connect(chkPrompt, &QCheckBox::toggled, this, [this](bool on) { PromptToggled(on); });
  connect(btnNewCategory, &QPushButton::clicked, this, Guarded([this] { NewCategoryClick(); }));
  connect(btnExpand, &QPushButton::clicked, this, [this] { ExpandClick(); });
  connect(btnSave, &QPushButton::clicked, this, Guarded([this] { SaveClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNewRule::LoadRule() {
  // The tree is filled before the rule is read, so the stored folder name can select a node below.
  if (services_.copy_category_tree) services_.copy_category_tree(*tvCategories);
  if (QTreeWidgetItem* first = tvCategories->topLevelItem(0)) first->setExpanded(true);

  // A new rule, and a name ReadRule does not find, both leave rule empty and take the new-rule
  // defaults.
  const std::optional<RuleRecord> rule =
      opening_name_ ? ReadRule(services_.store, *opening_name_) : std::nullopt;
  // The controls take the stored state as it is; what one check box does to
  // the others is for the user's clicks.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  for (QObject* control :
       std::initializer_list<QObject*>{cbField1, cbOp1, cbField2, cbOp2, chkAnd, chkOr, chkIgnore,
                                       chkTransfer, chkPrompt, chkPaste, chkReplace}) {
    // The blockers are held in a vector, so all of them stay active until quiet.clear() below.
    quiet.push_back(std::make_unique<QSignalBlocker>(control));
  }
  if (!rule) {
    // A new rule starts with Transfer on.
    chkTransfer->setChecked(true);
  } else {
    // As stored, untrimmed: saving an unchanged rule writes the same row.
    edtName->setText(rule->name);
    cbField1->setCurrentIndex(ChoiceOf(rule->field1, cbField1->count()));
    // The operation is read only for a text field; for a type field it stays unselected.
    if (IsTextField(cbField1)) cbOp1->setCurrentIndex(ChoiceOf(rule->op1, cbOp1->count()));
    chkAnd->setChecked(rule->logic == u"1");
    chkOr->setChecked(rule->logic == u"2");
    // Any logic code other than "0" reads the second field and its operation.
    if (rule->logic != u"0") {
      cbField2->setCurrentIndex(ChoiceOf(rule->field2, cbField2->count()));
      if (IsTextField(cbField2)) cbOp2->setCurrentIndex(ChoiceOf(rule->op2, cbOp2->count()));
    }
    // Values load even when their field is a type field. Because FieldChosen is blocked here, they
    // are disabled below, not cleared.
    edtVal1->setText(rule->val1);
    edtVal2->setText(rule->val2);
    chkPrompt->setChecked(rule->prompt == u"1");
    const QString folder = rule->folder_name.trimmed();
    // An empty stored folder loads as Ignore, and the paste and replace values are then not
    // loaded.
    if (folder.isEmpty()) {
      chkIgnore->setChecked(true);
    } else {
      chkTransfer->setChecked(true);
      chkIgnore->setChecked(false);
      for (QTreeWidgetItemIterator it(tvCategories); *it; ++it) {
        // Nodes match on the folder name held as user data in column 0; with no match, the
        // selection is left as it was.
        if ((*it)->data(0, Qt::UserRole).toString() == folder) {
          tvCategories->setCurrentItem(*it);
          break;
        }
      }
      edtPasteWin->setText(rule->paste_win);
      // Paste counts as on when the window text has anything but white space. Replace counts as on
      // only when both patterns are non-blank.
      chkPaste->setChecked(!rule->paste_win.trimmed().isEmpty());
      edtRepSrc->setText(rule->rep_src);
      edtRepNew->setText(rule->rep_new);
      chkReplace->setChecked(!rule->rep_src.trimmed().isEmpty() &&
                             !rule->rep_new.trimmed().isEmpty());
    }
  }
  quiet.clear();
  // A type field has no operation or value (the second condition's are
  // set with it below).
  const bool first_is_text = cbField1->currentIndex() < kFirstTypeField;
  cbOp1->setEnabled(first_is_text);
  edtVal1->setEnabled(first_is_text);
  // These run by hand because the toggles that normally call them were blocked during loading.
  EnableSecondCondition();
  ShowActionFields();
  edtName->setFocus();
}

void TfrmNewRule::FieldChosen(QComboBox* field, QComboBox* operation, QLineEdit* value) {
  const bool text_field = IsTextField(field);
  operation->setEnabled(text_field);
  value->setEnabled(text_field);
  // Choosing a type field clears its operation and value. Going back to a text field leaves them
  // empty instead of restoring them.
  if (field->currentIndex() >= kFirstTypeField) {
    operation->setCurrentIndex(-1);
    value->clear();
  }
}

void TfrmNewRule::LogicToggled(QCheckBox* other, bool on) {
  // Unchecking the other box re-enters LogicToggled through its toggled signal with on false,
  // which only refreshes the second condition.
  if (on) other->setChecked(false);
  EnableSecondCondition();
}

void TfrmNewRule::EnableSecondCondition() {
  const bool second = chkAnd->isChecked() || chkOr->isChecked();
  cbField2->setEnabled(second);
  // No second field (-1) counts as text here, so the operation and value follow And and Or alone.
  const bool text_field = cbField2->currentIndex() < kFirstTypeField;
  cbOp2->setEnabled(second && text_field);
  edtVal2->setEnabled(second && text_field);
}

void TfrmNewRule::IgnoreToggled(bool on) {
  if (on) {
    // Unchecking Transfer calls TransferToggled(false), which sets Ignore again; Ignore is already
    // on, so no further signal follows.
    chkTransfer->setChecked(false);
    chkPrompt->setChecked(false);
    chkPaste->setChecked(false);
    chkReplace->setChecked(false);
  } else {
    // Turning Ignore off always turns Transfer on; TransferToggled then finds Ignore already off.
    chkTransfer->setChecked(true);
  }
  ShowActionFields();
}

void TfrmNewRule::TransferToggled(bool on) {
  chkIgnore->setChecked(!on);
  ShowActionFields();
}

void TfrmNewRule::PromptToggled(bool on) {
  // Only turning Prompt on has effects: Ignore goes off and Transfer goes on.
  if (!on) return;
  chkIgnore->setChecked(false);
  chkTransfer->setChecked(true);
}

void TfrmNewRule::ShowActionFields() {
  const bool transfer = chkTransfer->isChecked();
  // Visibility matters beyond display, because RuleFromControls and FirstFault read isHidden to
  // decide what is saved and checked.
  tvCategories->setVisible(transfer);
  btnNewCategory->setVisible(transfer);
  // The paste and replace fields follow Ignore, not Transfer, and their check boxes stay visible
  // either way.
  const bool kept = !chkIgnore->isChecked();
  for (QWidget* widget :
       std::initializer_list<QWidget*>{edtPasteWin, edtRepSrc, edtRepNew, btnExpand, lblWith}) {
    widget->setVisible(kept);
  }
}

void TfrmNewRule::NewCategoryClick() {
  if (!services_.new_category) return;
  // With nothing selected, the new category goes under the first top-level node.
  if (!tvCategories->currentItem() && tvCategories->topLevelItem(0)) {
    tvCategories->setCurrentItem(tvCategories->topLevelItem(0));
  }
  QTreeWidgetItem* parent = tvCategories->currentItem();
  // An empty tree gives no parent to add under, so nothing happens.
  if (!parent) return;
  // A null return leaves the selection on the parent.
  if (QTreeWidgetItem* made = services_.new_category(*tvCategories, parent)) {
    tvCategories->setCurrentItem(made);
    tvCategories->setFocus();
  }
}

void TfrmNewRule::ExpandClick() {
  const auto lists = TfrmReplaceList::Edit(edtRepSrc->text(), edtRepNew->text(), this);
  // When Edit returns no lists, both fields keep their text.
  if (!lists) return;
  edtRepSrc->setText(lists->first);
  edtRepNew->setText(lists->second);
}

RuleRecord TfrmNewRule::RuleFromControls() const {
  RuleRecord rule;
  rule.name = edtName->text();
  rule.field1 = CodeOf(cbField1);
  rule.op1 = CodeOf(cbOp1);
  rule.val1 = edtVal1->text();
  rule.field2 = CodeOf(cbField2);
  rule.op2 = CodeOf(cbOp2);
  rule.val2 = edtVal2->text();
  // For example, And checked stores "1", Or checked stores "2" and neither stores "0".
  rule.logic = chkAnd->isChecked() ? "1" : (chkOr->isChecked() ? "2" : "0");
  const QTreeWidgetItem* folder = tvCategories->currentItem();
  // A hidden tree (Transfer off) saves an empty folder name, which LoadRule reads back as Ignore.
  rule.folder_name =
      !tvCategories->isHidden() && folder ? folder->data(0, Qt::UserRole).toString() : QString();
  rule.prompt = chkPrompt->isChecked() ? "1" : "0";
  // Hidden action fields save empty, so an ignored rule stores no paste window or replacement even
  // if text was typed into them.
  rule.paste_win = edtPasteWin->isHidden() ? QString() : edtPasteWin->text();
  rule.rep_src = edtRepSrc->isHidden() ? QString() : edtRepSrc->text();
  rule.rep_new = edtRepNew->isHidden() ? QString() : edtRepNew->text();
  return rule;
}

std::optional<std::pair<QString, QWidget*>> TfrmNewRule::FirstFault() const {
  const bool second = chkAnd->isChecked() || chkOr->isChecked();
  // Checks run top to bottom, and the first fault found is the one reported.
  if (edtName->text().isEmpty()) return std::pair{QString(kNoName), edtName};
  if (cbField1->currentIndex() < 0) return std::pair{QString(kNoField), cbField1};
  if (IsTextField(cbField1) && cbOp1->currentIndex() < 0) {
    return std::pair{QString(kNoOperation), cbOp1};
  }
  if (second && cbField2->currentIndex() < 0) return std::pair{QString(kNoSecondField), cbField2};
  if (second && IsTextField(cbField2) && cbOp2->currentIndex() < 0) {
    return std::pair{QString(kNoSecondOperation), cbOp2};
  }
  if (chkTransfer->isChecked() && !tvCategories->currentItem()) {
    return std::pair{QString(kNoFolder), tvCategories};
  }
  // Patterns are checked whenever the replace fields are visible, that is while Ignore is off,
  // even if Replace is unchecked.
  if (!edtRepSrc->isHidden()) {
    const QStringList patterns = SplitReplaceList(edtRepSrc->text());
    for (int i = 0; i < patterns.size(); ++i) {
      // Patterns are numbered from 1 in the message; the third pattern is reported as number 3.
      if (std::optional<QString> problem = PatternProblem(patterns[i], i + 1)) {
        return std::pair{*problem, edtRepSrc};
      }
    }
  }
  return std::nullopt;
}

void TfrmNewRule::SaveClick() {
  if (const auto fault = FirstFault()) {
    if (services_.show_message) services_.show_message(fault->first);
    // The focus goes to the control that caused the fault.
    fault->second->setFocus();
    return;
  }
  const RuleRecord rule = RuleFromControls();
  if (!opening_name_) {
    try {
      // On a StoreError, an existing rule with that name means the name is taken. Any other
      // failure is rethrown to the Guarded slot.
      InsertRule(services_.store, rule);
    } catch (const StoreError&) {
      if (!ReadRule(services_.store, rule.name)) throw;
      if (services_.show_message) services_.show_message(kNameTaken);
      edtName->setFocus();
      return;
    }
  } else if (!RunGuarded([&] { UpdateRule(services_.store, *opening_name_, rule); })) {
    // Another rule has that name: the error was shown, the rule keeps its
    // old name.
    reject();
    return;
  }
  // opening_name_ now names the saved rule, so a later save would update this rule instead of
  // inserting a new one.
  opening_name_ = rule.name;
  // saved_name_ is assigned only here, after a successful insert or update.
  saved_name_ = rule.name;
  accept();
}

}  // namespace scrapwell
