#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace scrapwell {

// "Scrapwell Comments": asks for the comments of a new clip that matched a
// rule with the prompt action. Centred on the screen and on top of every
// window (the copy was made in another program); the memo starts empty and
// has the focus. OK gives the memo's lines; the close box gives none.
class TfrmComments : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmComments(QWidget* parent = nullptr);

  // Shows the prompt modally: the lines typed when closed with OK, nullopt
  // when closed by the close box (or Esc).
  static std::optional<QStringList> Ask();

  QPlainTextEdit* Memo1 = nullptr;
  QPushButton* btnOK = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace scrapwell
