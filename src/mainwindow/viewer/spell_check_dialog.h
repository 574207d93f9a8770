#pragma once

#include <QDialog>
#include <QSet>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextEdit;

namespace scrapwell {

class SpellChecker;

// One interactive check over an editor's text, from the top: it selects
// each misspelt word in turn in the editor and waits for the user's answer.
class SpellCheckSession {
 public:
  SpellCheckSession(QTextEdit& editor, SpellChecker& checker);

  // Selects the next misspelt word after the last answer; false at the end.
  bool Next();
  const QString& word() const { return word_; }
  QStringList Suggestions() const;
  // Answers for the selected word; each goes on to the word after it.
  void Change(const QString& replacement);
  void Ignore();
  void IgnoreAll();
  void Add();

 private:
  QTextEdit& editor_;
  SpellChecker& checker_;
  int position_ = 0;  // where the search goes on
  QString word_;
  QSet<QString> ignored_;
};

// "Spelling": the word not in the dictionary, suggestions, and Change,
// Ignore, Ignore All, Add and Close. It ends by itself after the last word.
class SpellCheckDialog : public QDialog {
  Q_OBJECT
 public:
  SpellCheckDialog(SpellCheckSession& session, QWidget* parent = nullptr);
  // Shows the word the session has selected.
  void ShowWord();

 private:
  void GoOn();

  SpellCheckSession& session_;
  QLabel* word_ = nullptr;
  QLineEdit* change_to_ = nullptr;
  QListWidget* suggestions_ = nullptr;
};

}  // namespace scrapwell
