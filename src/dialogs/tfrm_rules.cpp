/*
 * Lists the rule names in their stored order so the user can add, rename, delete and reorder them.
 * The list widget holds the working order: the constructor fills it from ReadRuleOrder, the click
 * handlers change its rows, and done() writes every row's text back with WriteRuleOrder. New and
 * Edit go through editor_, which is TfrmNewRule::Edit unless a test replaces it, while Delete
 * changes the store at once.
 */
#include "dialogs/tfrm_rules.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "dialogs/dialog_placement.h"
#include "store/error_guard.h"
#include "store/rule_records.h"

namespace scrapwell {

TfrmRules::TfrmRules(const RuleDialogServices& services, QWidget* parent)
    : QDialog(parent), services_(services), editor_(&TfrmNewRule::Edit) {
  setObjectName("frmRules");
  setWindowTitle("Rules / Filters");
  lbRules = new QListWidget;
  lbRules->setObjectName("lbRules");
  btnNew = new QPushButton("New");
  btnNew->setObjectName("btnNew");
  btnEdit = new QPushButton("Edit");
  btnEdit->setObjectName("btnEdit");
  btnDelete = new QPushButton("Delete");
  btnDelete->setObjectName("btnDelete");
  btnOK = new QPushButton("OK");
  btnOK->setObjectName("btnOK");
  btnUp = new QPushButton(style()->standardIcon(QStyle::SP_ArrowUp), QString());
  btnUp->setObjectName("btnUp");
  btnDown = new QPushButton(style()->standardIcon(QStyle::SP_ArrowDown), QString());
  btnDown->setObjectName("btnDown");
  // With auto-default off, a focused button does not become the dialog's default button for Enter.
  for (QPushButton* button : {btnNew, btnEdit, btnDelete, btnOK, btnUp, btnDown}) {
    button->setAutoDefault(false);
  }

  auto* order = new QGroupBox("Order : ");
  auto* arrows = new QVBoxLayout(order);
  arrows->addWidget(btnUp);
  arrows->addWidget(btnDown);
  auto* side = new QVBoxLayout;
  side->addWidget(btnNew);
  side->addWidget(btnEdit);
  side->addWidget(btnDelete);
  side->addWidget(order);
  side->addStretch();
  side->addWidget(btnOK);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(lbRules);
  layout->addLayout(side);
  resize(360, 280);

  lbRules->addItems(ReadRuleOrder(services_.store));

  connect(btnNew, &QPushButton::clicked, this, Guarded([this] { NewClick(); }));
  connect(btnEdit, &QPushButton::clicked, this, Guarded([this] { EditClick(); }));
  connect(lbRules, &QListWidget::itemDoubleClicked, this, Guarded([this] { EditClick(); }));
  connect(btnDelete, &QPushButton::clicked, this, Guarded([this] { DeleteClick(); }));
  connect(btnUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
  connect(btnDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
  // "OK" is the cancel button: Esc closes the list too.
  connect(btnOK, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmRules::Run(const RuleDialogServices& services, QWidget* owner) {
  TfrmRules dialog(services, owner);
  PlaceOverOwner(dialog, owner);
  dialog.exec();
}

void TfrmRules::done(int result) {
  QStringList names;
  for (int row = 0; row < lbRules->count(); ++row) names.append(lbRules->item(row)->text());
  // OK, Esc and the close box all end in done(), so the order is written whichever one closes the
  // list.
  RunGuarded([&] { WriteRuleOrder(services_.store, names); });
  QDialog::done(result);
}

void TfrmRules::NewClick() {
  // Passing nullopt asks the editor for a new rule. Its name is appended, so a new rule comes last
  // until it is moved; a cancelled editor adds nothing.
  if (const std::optional<QString> name = editor_(services_, std::nullopt, this)) {
    lbRules->addItem(*name);
  }
}

void TfrmRules::EditClick() {
  QListWidgetItem* item = lbRules->currentItem();
  // The current item can be unselected. Here, in DeleteClick and in MoveSelected, only a selected
  // row is acted on.
  if (!item || !item->isSelected()) return;
  const QString old_name = item->text();
  const std::optional<QString> name = editor_(services_, old_name, this);
  // A cancelled edit keeps the old text, and a renamed rule keeps its row, so its place in the
  // order holds.
  item->setText(name.value_or(old_name));
  lbRules->setCurrentItem(item);
  lbRules->setFocus();
}

void TfrmRules::DeleteClick() {
  QListWidgetItem* item = lbRules->currentItem();
  if (!item || !item->isSelected()) return;
  // The store changes first. If DeleteRule throws, the next line is skipped and the row stays
  // listed.
  DeleteRule(services_.store, item->text());
  delete item;
}

void TfrmRules::MoveSelected(int step) {
  QListWidgetItem* item = lbRules->currentItem();
  if (!item || !item->isSelected()) return;
  const int row = lbRules->row(item);
  const int target = row + step;
  // With four rows, row 0 and step -1 give target -1, and nothing moves. Row 2 and step 1 take the
  // item out, leaving three rows, then insert it at 3, the end.
  if (target < 0 || target >= lbRules->count()) return;
  lbRules->insertItem(target, lbRules->takeItem(row));
  lbRules->setCurrentRow(target);
  lbRules->setFocus();
}

}  // namespace scrapwell
