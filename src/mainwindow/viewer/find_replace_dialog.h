#pragma once

#include <QDialog>
#include <QTextDocument>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace scrapwell {

// The find dialog and the replace dialog of the clip editor (one class, two
// forms). They search down only; the editor does the searching when the
// dialog asks for it.
class FindReplaceDialog : public QDialog {
  Q_OBJECT
 public:
  FindReplaceDialog(bool with_replace, QWidget* parent = nullptr);

  QString FindText() const;
  void SetFindText(const QString& text);
  QString ReplaceText() const;
  void SetReplaceText(const QString& text);
  QTextDocument::FindFlags Options() const;
  void SetMatchCase(bool on);
  void SetWholeWord(bool on);

 signals:
  void Find();
  void Replace();
  void ReplaceAll();
  void Closed();

 protected:
  void done(int result) override;

 private:
  QLineEdit* find_text_ = nullptr;
  QLineEdit* replace_text_ = nullptr;
  QCheckBox* match_case_ = nullptr;
  QCheckBox* whole_word_ = nullptr;
};

}  // namespace scrapwell
