#include "mainwindow/browser/web_address_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

namespace scrapwell {

WebAddressBox::WebAddressBox(QWidget* parent) : QComboBox(parent) {
  setObjectName("cboURL");
  setEditable(true);
  // The items are the history file's; nothing typed is added to them.
  setInsertPolicy(QComboBox::NoInsert);
  setMaxVisibleItems(8);
  setFont(QFont("Arial"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumContentsLength(30);
  // An editable box completes inline from its items, regardless of case;
  // said here so that it does not rest on Qt's default.
  completer()->setCompletionMode(QCompleter::InlineCompletion);
  completer()->setCaseSensitivity(Qt::CaseInsensitive);
  connect(lineEdit(), &QLineEdit::textEdited, this, &WebAddressBox::cboURLChange);
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (!stepping_) emit NavigateRequested(itemText(index));
  });
}

void WebAddressBox::SetAddresses(QStringList addresses) {
  const QString text = currentText();
  addresses.sort(Qt::CaseInsensitive);
  clear();
  addItems(addresses);
  setEditText(text);
}

void WebAddressBox::ShowAddress(const QString& address) {
  if (!lineEdit()->isModified()) setEditText(address);
}

void WebAddressBox::cboURLChange(const QString& text) {
  if (text == QLatin1String("www.")) {
    lineEdit()->setText("http://www.");
    lineEdit()->end(false);
  }
}

void WebAddressBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (view()->isVisible()) break;
      // Sent: the page's address may take the text's place again.
      lineEdit()->setModified(false);
      emit NavigateRequested(currentText().trimmed());
      return;
    case Qt::Key_Escape:
      if (view()->isVisible()) break;
      setEditText(text_at_focus_);
      return;
    default:
      break;
  }
  stepping_ = true;
  QComboBox::keyPressEvent(event);
  stepping_ = false;
}

void WebAddressBox::wheelEvent(QWheelEvent* event) {
  stepping_ = true;
  QComboBox::wheelEvent(event);
  stepping_ = false;
}

void WebAddressBox::focusInEvent(QFocusEvent* event) {
  text_at_focus_ = currentText();
  QComboBox::focusInEvent(event);
}

}  // namespace scrapwell
