/*
 * Shows the personal word list and lets the user add and remove words before handing the list
 * back. The constructor builds the controls and wires them up. Every change to the word box or the
 * selection runs UpdateButtons, which uses CanAdd to decide which buttons are enabled and which is
 * the default. InsertInOrder keeps the list sorted both for the words passed in and for each word
 * added. Ask runs a stack-held dialog modally and reads Words() only after OK.
 */
#include "dialogs/tfrm_spelling_options.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialog_placement.h"
#include "dialogs/save_cancel_row.h"
#include "richtext/personal_word_list.h"

namespace scrapwell {

TfrmSpellingOptions::TfrmSpellingOptions(QWidget* owner, const QStringList& words)
    : QDialog(owner) {
  setObjectName("frmSpellingOptions");
  setWindowTitle("Spelling Options");
  lstWords = new QListWidget;
  lstWords->setObjectName("lstWords");
  // Several rows can be selected at once, so one Remove click can take out many words.
  lstWords->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Each word goes through InsertInOrder, so the incoming order does not matter. Duplicates in
  // `words` are not filtered here; each copy gets its own row.
  for (const QString& word : words) InsertInOrder(word);
  auto* list_label = new QLabel("&Words added to the dictionary:");
  list_label->setBuddy(lstWords);
  edWord = new QLineEdit;
  edWord->setObjectName("edWord");
  auto* word_label = new QLabel("Wor&d:");
  word_label->setBuddy(edWord);
  btnAdd = new QPushButton("&Add");
  btnAdd->setObjectName("btnAdd");
  btnRemove = new QPushButton("&Remove");
  btnRemove->setObjectName("btnRemove");
  // The OK and Cancel buttons and their row layout come from the shared helper; the row is added
  // under the grid further down.
  const SaveCancelRow row = MakeOkCancelRow(this);
  btnOK = row.save;
  btnCancel = row.cancel;

  auto* grid = new QGridLayout;
  grid->addWidget(list_label, 0, 0, 1, 2);
  grid->addWidget(lstWords, 1, 0, 1, 2);
  grid->addWidget(btnRemove, 1, 2, Qt::AlignTop);
  grid->addWidget(word_label, 2, 0);
  grid->addWidget(edWord, 2, 1);
  grid->addWidget(btnAdd, 2, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(row.layout);

  // Passing `this` as the context object disconnects these lambdas when the dialog is destroyed.
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveClick(); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(edWord, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(lstWords, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  // Sets the starting state: with an empty word box, Add is disabled and OK is the default.
  UpdateButtons();
  edWord->setFocus();
}

QStringList TfrmSpellingOptions::Words() const {
  QStringList words;
  for (int row = 0; row < lstWords->count(); ++row) words.append(lstWords->item(row)->text());
  return words;
}

// The dialog lives on the stack, so it is destroyed when Ask returns. Words() is read before that,
// and only after Accepted.
std::optional<QStringList> TfrmSpellingOptions::Ask(QWidget* owner, const QStringList& words) {
  TfrmSpellingOptions dialog(owner, words);
  PlaceOverOwner(dialog, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Words();
}

bool TfrmSpellingOptions::CanAdd() const {
  const QString word = edWord->text().trimmed();
  // MatchExactly compares the whole text and is case-sensitive. "Apple" can therefore be added
  // while "apple" is listed, and InsertInOrder then orders the two.
  return IsPersonalWord(word) && lstWords->findItems(word, Qt::MatchExactly).isEmpty();
}

void TfrmSpellingOptions::InsertInOrder(const QString& word) {
  // Case-blind order ("apple", "Banana", "cherry"); words that differ only
  // in case keep a fixed order among themselves.
  auto before = [&word](const QString& listed) {
    const int blind = word.compare(listed, Qt::CaseInsensitive);
    // Case-blind comparison decides first. Only a tie falls back to the plain UTF-16 comparison,
    // where 'A' (65) sorts before 'a' (97), so "Apple" goes before "apple".
    return blind != 0 ? blind < 0 : word < listed;
  };
  int row = 0;
  while (row < lstWords->count() && !before(lstWords->item(row)->text())) ++row;
  lstWords->insertItem(row, word);
}

void TfrmSpellingOptions::AddClick() {
  // The same test is applied again here, not just through Add's enabled state, so a call while Add
  // is disabled does nothing.
  if (!CanAdd()) return;
  const QString word = edWord->text().trimmed();
  InsertInOrder(word);
  lstWords->clearSelection();
  // CanAdd rejected exact duplicates, so this finds the row just inserted. Making it current
  // selects it, which enables Remove.
  const QList<QListWidgetItem*> added = lstWords->findItems(word, Qt::MatchExactly);
  if (!added.isEmpty()) lstWords->setCurrentItem(added.first());
  // Clearing the box emits textChanged, which runs UpdateButtons and hands the default back to OK.
  edWord->clear();
  edWord->setFocus();
}

void TfrmSpellingOptions::RemoveClick() {
  // Deleting a QListWidgetItem removes it from the list. UpdateButtons then disables Remove,
  // because nothing is selected any more.
  qDeleteAll(lstWords->selectedItems());
  UpdateButtons();
}

void TfrmSpellingOptions::UpdateButtons() {
  const bool can_add = CanAdd();
  btnAdd->setEnabled(can_add);
  // Return in the word box adds the word rather than closing the dialog.
  btnAdd->setDefault(can_add);
  btnOK->setDefault(!can_add);
  // Remove is enabled exactly when at least one row is selected.
  btnRemove->setEnabled(!lstWords->selectedItems().isEmpty());
}

}  // namespace scrapwell
