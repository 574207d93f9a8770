#pragma once

#include <QTextEdit>
#include <functional>
#include <memory>

namespace scrapwell {

// The clip editor `EditView`: a rich-text editor that tells when it gets and
// loses the focus, and opens the web address under the mouse: a line with
// "http://" in it shows the pointing hand over the address, and a click
// there opens it.
//
// A clip's content comes in as a whole document, made away from the editor
// (ReplaceDocument): text inserted into the document an editor shows is laid
// out as it goes, which takes minutes for megabytes, while a document handed
// over whole is laid out lazily, a screenful first.
class ClipEditor : public QTextEdit {
  Q_OBJECT
 public:
  explicit ClipEditor(QWidget* parent = nullptr);

  // How an address is opened; the clip list's LaunchURL in the program.
  void set_link_opener(std::function<void(const QString&)> open) { open_link_ = std::move(open); }
  // The address under the mouse, empty when the pointer is not over one.
  const QString& link_under_mouse() const { return link_under_mouse_; }
  // Sets the pointer after the address under `position` (viewport pixels).
  void EditViewMouseMove(const QPoint& position);
  // Sets the pointer back to the default one.
  void ClearLinkPointer();

  // Shows `document` in place of the current one, which is deleted; the
  // editor owns it from now on. Undo starts afresh with it. Parts that hold
  // on to the document follow through DocumentReplaced().
  void ReplaceDocument(std::unique_ptr<QTextDocument> document);

 signals:
  void DocumentReplaced();
  void FocusEntered();
  // Not for pop-up menus: the editor still has the user's attention then.
  void FocusLeft();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  std::function<void(const QString&)> open_link_;
  QString link_under_mouse_;
};

}  // namespace scrapwell
