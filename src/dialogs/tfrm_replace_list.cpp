/*
 * Edits a search field and a replace field as a list of rows. When either field holds several
 * entries, each pattern and each replacement ends with a carriage return. ReplacementPairs splits
 * the fields into rows when the dialog opens. Add, Edit and Delete change the rows, and Lists
 * joins them back in the same form once "Save" accepts. EditClick turns Add into "Update" by
 * remembering a row in editing_row_, and AddClick ends that mode.
 */
#include "dialogs/tfrm_replace_list.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dialogs/dialog_placement.h"
#include "dialogs/save_cancel_row.h"

namespace scrapwell {
namespace {

// The pieces of `field` that a carriage return ends; what follows the last
// one is dropped.
QStringList PiecesEndedByCr(const QString& field) {
  // Text after the last carriage return is an unended piece and is dropped: "a\rb\r" splits to a,
  // b, "" and gives a, b; "a\rb" gives only a; an empty field gives no pieces.
  QStringList pieces = field.split(u'\r');
  pieces.removeLast();
  return pieces;
}

}  // namespace

std::vector<std::pair<QString, QString>> ReplacementPairs(const QString& search_field,
                                                          const QString& replace_field) {
  // A search field without a carriage return is one plain pair, both fields taken whole, even when
  // they are empty.
  if (!search_field.contains(u'\r')) return {{search_field, replace_field}};
  std::vector<std::pair<QString, QString>> pairs;
  for (const QString& search : PiecesEndedByCr(search_field)) pairs.emplace_back(search, QString());
  const QStringList replacements = PiecesEndedByCr(replace_field);
  // Replacements pair with patterns by position; a pattern without one keeps an empty replacement
  // and extra replacements are dropped: search "a\rb\r" with replace "x\r" gives (a, x) and (b,
  // "").
  for (size_t i = 0; i < pairs.size() && i < size_t(replacements.size()); ++i) {
    pairs[i].second = replacements[qsizetype(i)];
  }
  return pairs;
}

TfrmReplaceList::TfrmReplaceList(const QString& search_field, const QString& replace_field,
                                 QWidget* parent)
    : QDialog(parent) {
  setObjectName("frmReplaceList");
  setWindowTitle("Advanced String Replacement");
  auto* fields = new QGridLayout;
  edtSearch = new QLineEdit;
  edtSearch->setObjectName("edtSearch");
  edtReplace = new QLineEdit;
  edtReplace->setObjectName("edtReplace");
  // One pattern and one replacement a row: a line break would split them
  // (the escapes \n and \r stand for one).
  for (QLineEdit* field : {edtSearch, edtReplace}) {
    // Keeping line breaks out means a row's text never holds the carriage return that Lists writes
    // between rows, which would split it into two rows on the next opening.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression("[^\\r\\n]*"), field));
  }
  fields->addWidget(new QLabel("Search for:"), 0, 0);
  fields->addWidget(edtSearch, 1, 0);
  fields->addWidget(new QLabel("Replace with:"), 0, 1);
  fields->addWidget(edtReplace, 1, 1);

  btnAdd = new QPushButton("Add");
  btnAdd->setObjectName("btnAdd");
  btnDelete = new QPushButton("Delete");
  btnDelete->setObjectName("btnDelete");
  btnEdit = new QPushButton("Edit");
  btnEdit->setObjectName("btnEdit");
  auto* row_buttons = new QHBoxLayout;
  for (QPushButton* button : {btnAdd, btnDelete, btnEdit}) {
    // Not auto-default, so these buttons do not become the dialog's default button when they take
    // the focus, and Enter does not press them.
    button->setAutoDefault(false);
    row_buttons->addWidget(button);
  }
  row_buttons->addStretch();

  lvPairs = new QTreeWidget;
  lvPairs->setObjectName("lvPairs");
  lvPairs->setHeaderLabels({"Search for:", "Replace with:"});
  lvPairs->setRootIsDecorated(false);
  lvPairs->setSelectionMode(QAbstractItemView::SingleSelection);
  lvPairs->header()->setStretchLastSection(true);
  lvPairs->setColumnWidth(0, 200);

  auto* note = new QLabel(
      "Add search strings to the list on the left with corresponding replacement strings to the "
      "list on the right.  Search strings can contain regular expressions.");
  note->setWordWrap(true);

  const SaveCancelRow buttons = MakeSaveCancelRow(this);
  btnSave = buttons.save;
  btnCancel = buttons.cancel;

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(row_buttons);
  layout->addWidget(lvPairs);
  layout->addWidget(note);
  layout->addLayout(buttons.layout);
  resize(480, 360);

  connect(btnAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(btnSave, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  // The rows start from the caller's two fields, in their order.
  for (const auto& [search, replace] : ReplacementPairs(search_field, replace_field)) {
    AddPair(search, replace);
  }
}

std::optional<std::pair<QString, QString>> TfrmReplaceList::Edit(const QString& search_field,
                                                                 const QString& replace_field,
                                                                 QWidget* owner) {
  TfrmReplaceList dialog(search_field, replace_field, owner);
  PlaceOverOwner(dialog, owner);
  // "Cancel", Esc and the close box return nullopt; only an accepted dialog hands back the joined
  // lists.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Lists();
}

std::pair<QString, QString> TfrmReplaceList::Lists() const {
  QString search;
  QString replace;
  for (int row = 0; row < lvPairs->topLevelItemCount(); ++row) {
    // Every row, the last included, ends with a carriage return, the form PiecesEndedByCr reads
    // back: rows (a, x) and (b, "") give "a\rb\r" and "x\r\r".
    search += lvPairs->topLevelItem(row)->text(0) + u'\r';
    replace += lvPairs->topLevelItem(row)->text(1) + u'\r';
  }
  return {search, replace};
}

void TfrmReplaceList::AddPair(const QString& search, const QString& replace) {
  lvPairs->addTopLevelItem(new QTreeWidgetItem(QStringList{search, replace}));
}

void TfrmReplaceList::AddClick() {
  // editing_row_ is -1 outside update mode, so the button appends the two fields as a new row.
  if (editing_row_ < 0) {
    AddPair(edtSearch->text(), edtReplace->text());
    return;
  }
  // "Update": the remembered row takes the two fields.
  if (QTreeWidgetItem* item = lvPairs->topLevelItem(editing_row_)) {
    item->setText(0, edtSearch->text());
    item->setText(1, edtReplace->text());
  }
  editing_row_ = -1;
  btnAdd->setText("Add");
  btnDelete->setEnabled(true);
}

void TfrmReplaceList::EditClick() {
  QTreeWidgetItem* item = lvPairs->currentItem();
  // Only a current item that is also selected is acted on; with no selection the click does
  // nothing.
  if (!item || !item->isSelected()) return;
  edtSearch->setText(item->text(0));
  edtReplace->setText(item->text(1));
  // The row is remembered by position, and "Add" now reads "Update" until AddClick writes the
  // fields back.
  editing_row_ = lvPairs->indexOfTopLevelItem(item);
  btnAdd->setText("Update");
  btnDelete->setEnabled(false);
}

void TfrmReplaceList::DeleteClick() {
  QTreeWidgetItem* item = lvPairs->currentItem();
  if (!item || !item->isSelected()) return;
  delete item;
}

}  // namespace scrapwell
