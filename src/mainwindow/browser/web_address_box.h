#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace scrapwell {

// The address box `cboURL` of the browser tab: an editable drop-down of the
// addresses visited, sorted, eight at a time, in Arial.
//
// Typing completes the text from the items: the first item that begins
// with it, regardless of case, fills the box with its rest selected, so
// that typing on replaces the rest (not after Backspace, Delete or an arrow
// key). A text that becomes "www." becomes "http://www.". Enter, or an
// address chosen from the open drop-down, asks for that page; Alt+Down
// opens and closes the drop-down; Escape puts back the text the box held
// when it got the focus. The arrow keys and the wheel in the closed box
// only change the text.
class WebAddressBox : public QComboBox {
  Q_OBJECT
 public:
  explicit WebAddressBox(QWidget* parent = nullptr);

  // The items become `addresses`, sorted; the text in the box stays.
  void SetAddresses(QStringList addresses);
  // Shows `address` as the box's text, unless the user is typing there:
  // what they type is never overwritten by a page that finishes loading.
  void ShowAddress(const QString& address);

 signals:
  // The user asked for the page at `address` (as typed: not checked).
  void NavigateRequested(const QString& address);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void cboURLChange(const QString& text);

  QString text_at_focus_;
  // Set while the box's own key or wheel handling runs: the item it picks
  // is not a choice from the drop-down.
  bool stepping_ = false;
};

}  // namespace scrapwell
