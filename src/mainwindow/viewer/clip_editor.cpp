#include "mainwindow/viewer/clip_editor.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTextBlock>

#include "mainwindow/common/quiet_scroll_bar.h"
#include "richtext/text_transforms.h"

namespace scrapwell {

ClipEditor::ClipEditor(QWidget* parent) : QTextEdit(parent) {
  setObjectName("EditView");
  setVerticalScrollBar(new QuietScrollBar(Qt::Vertical, this));
  setHorizontalScrollBar(new QuietScrollBar(Qt::Horizontal, this));
  setAcceptRichText(true);
  setTabChangesFocus(false);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

void ClipEditor::ReplaceDocument(std::unique_ptr<QTextDocument> document) {
  // QTextEdit deletes the document it made itself; the ones handed over here
  // are ours to delete.
  QTextDocument* previous = this->document();
  const bool ours = previous->parent() == this;
  document->setParent(this);
  document->setDefaultFont(font());
  document->setUndoRedoEnabled(true);
  // A document without a page size is not laid out when the editor takes it;
  // the editor then lays it out once, at its own width, instead of twice.
  document->setPageSize(QSizeF(0, 0));
  setDocument(document.release());
  if (ours) delete previous;
  emit DocumentReplaced();
}

void ClipEditor::focusInEvent(QFocusEvent* event) {
  QTextEdit::focusInEvent(event);
  emit FocusEntered();
}

void ClipEditor::focusOutEvent(QFocusEvent* event) {
  QTextEdit::focusOutEvent(event);
  if (event->reason() != Qt::PopupFocusReason) emit FocusLeft();
}

void ClipEditor::EditViewMouseMove(const QPoint& position) {
  const QTextCursor at = cursorForPosition(position);
  const QTextBlock line = at.block();
  const LinkSpan link = FindLinkInLine(line.text());
  // The nearest cursor position lies right of the character under the
  // mouse when the mouse is on that character's right half.
  const QRect caret = cursorRect(at);
  const qsizetype column = at.position() - line.position() - (position.x() < caret.left() ? 1 : 0);
  const bool over_line = position.y() >= caret.top() && position.y() <= caret.bottom();
  if (link.IsValid() && over_line && link.Contains(column)) {
    link_under_mouse_ = line.text().mid(link.start, link.end - link.start);
    viewport()->setCursor(Qt::PointingHandCursor);
  } else {
    ClearLinkPointer();
  }
}

void ClipEditor::ClearLinkPointer() {
  link_under_mouse_.clear();
  viewport()->setCursor(Qt::IBeamCursor);
}

void ClipEditor::mouseMoveEvent(QMouseEvent* event) {
  QTextEdit::mouseMoveEvent(event);
  EditViewMouseMove(event->position().toPoint());
}

void ClipEditor::mousePressEvent(QMouseEvent* event) {
  if (!link_under_mouse_.isEmpty() && open_link_) {
    open_link_(link_under_mouse_);
    return;
  }
  QTextEdit::mousePressEvent(event);
}

}  // namespace scrapwell
