#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace scrapwell {

// "Spelling Options": the words the user has added to the dictionary, to
// look through, take out (a word added by mistake) or add to. The list is
// in alphabetical order without regard to case, and several rows can be
// selected.
// "Add" takes the word in the box (trimmed; one word, not yet listed) and is
// the default button while it can; "Remove" takes out the selected rows.
// OK (the default button otherwise) gives the list back; Cancel, Escape and
// the close box give nothing.
class TfrmSpellingOptions : public QDialog {
  Q_OBJECT
 public:
  TfrmSpellingOptions(QWidget* owner, const QStringList& words);

  // The listed words, in the list's order.
  QStringList Words() const;

  // Runs the dialog modally over `owner`: the words after OK, nullopt after
  // anything else.
  static std::optional<QStringList> Ask(QWidget* owner, const QStringList& words);

  QListWidget* lstWords = nullptr;
  QLineEdit* edWord = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnRemove = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  // Puts `word` in its place in the list's order.
  void InsertInOrder(const QString& word);
  void AddClick();
  void RemoveClick();
  // Whether the box holds a word that Add would take.
  bool CanAdd() const;
  void UpdateButtons();
};

}  // namespace scrapwell
