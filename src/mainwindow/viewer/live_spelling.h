#pragma once

#include <QObject>

class QTextBlock;
class QTextEdit;

namespace scrapwell {

class SpellChecker;

// Live spelling in an editor: misspelt words get a wavy red underline as
// one types. Only the paragraphs on screen and the ones being edited are
// checked, so a clip of megabytes shows as fast as a short one; paragraphs
// are checked as they scroll into view. The underline is drawn over the text
// only and never becomes part of the clip.
class LiveSpelling : public QObject {
  Q_OBJECT
 public:
  LiveSpelling(QTextEdit& editor, SpellChecker& checker);
  ~LiveSpelling() override;

  // Checks the paragraphs on screen that are not checked yet; the editor's
  // owner calls it after loading new content.
  void CheckVisibleBlocks();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnContentsChange(int position, int removed, int added);
  void CheckBlock(QTextBlock block);
  void ScheduleVisibleCheck();

  QTextEdit& editor_;
  SpellChecker& checker_;
  bool applying_ = false;
  bool check_scheduled_ = false;
};

}  // namespace scrapwell
