/*
 * Underlines misspelt words in a QTextEdit lazily. Blocks carry a user state, kUnchecked or
 * kChecked, and only blocks on screen or just edited get checked. Construction, scrolling and
 * viewport resizes schedule one deferred visible check; a content change either marks every block
 * unchecked (new content) or checks the edited blocks at once. Underlines are layout formats, not
 * char formats, so they never enter the document or its undo stack; applying_ makes
 * OnContentsChange ignore changes reported while underlines are applied or cleared. Destroying the
 * object clears them.
 */
#include "mainwindow/viewer/live_spelling.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include "richtext/spell_checker.h"

namespace scrapwell {
namespace {

// A block's user state says whether its words were checked since it last
// changed.
constexpr int kUnchecked = -1;
constexpr int kChecked = 1;

}  // namespace

LiveSpelling::LiveSpelling(QTextEdit& editor, SpellChecker& checker)
    : QObject(&editor), editor_(editor), checker_(checker) {
  QTextDocument* document = editor_.document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    block.setUserState(kUnchecked);
  }
  connect(document, &QTextDocument::contentsChange, this, &LiveSpelling::OnContentsChange);
  connect(editor_.verticalScrollBar(), &QScrollBar::valueChanged, this,
          &LiveSpelling::ScheduleVisibleCheck);
  // A resized viewport can bring unchecked blocks into view.
  editor_.viewport()->installEventFilter(this);
  ScheduleVisibleCheck();
}

LiveSpelling::~LiveSpelling() {
  // Switching live spelling off takes its underlines away.
  QTextDocument* document = editor_.document();
  applying_ = true;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block.layout() && !block.layout()->formats().isEmpty()) {
      block.layout()->clearFormats();
      // Marking the block dirty makes it redraw without the cleared underlines.
      document->markContentsDirty(block.position(), block.length());
    }
    block.setUserState(kUnchecked);
  }
  applying_ = false;
}

bool LiveSpelling::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_.viewport() && event->type() == QEvent::Resize) ScheduleVisibleCheck();
  return QObject::eventFilter(watched, event);
}

void LiveSpelling::ScheduleVisibleCheck() {
  // At most one check is pending, so many scroll steps in one pass of the event loop cause a
  // single walk.
  if (check_scheduled_) return;
  check_scheduled_ = true;
  // A zero timer runs after the pending events, by which time the layout has caught up with the
  // scroll or resize.
  QTimer::singleShot(0, this, [this] {
    check_scheduled_ = false;
    CheckVisibleBlocks();
  });
}

void LiveSpelling::OnContentsChange(int position, int removed, int added) {
  if (applying_) return;
  Q_UNUSED(removed);
  QTextDocument* document = editor_.document();
  // New content (a clip loaded) is all unchecked; an edit is checked at once.
  if (position == 0 && added >= document->characterCount() - 1) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
      block.setUserState(kUnchecked);
    }
    ScheduleVisibleCheck();
    return;
  }
  // Every block from the change's start to its end is checked, so a paste over three paragraphs
  // checks all three.
  QTextBlock block = document->findBlock(position);
  const QTextBlock last = document->findBlock(position + added);
  while (block.isValid()) {
    CheckBlock(block);
    if (block == last) break;
    block = block.next();
  }
}

void LiveSpelling::CheckVisibleBlocks() {
  QTextDocument* document = editor_.document();
  const QRect view = editor_.viewport()->rect();
  QTextBlock block = editor_.cursorForPosition(view.topLeft()).block();
  const QTextBlock last = editor_.cursorForPosition(view.bottomRight()).block();
  // With no block under the top-left corner, the walk starts at the document's first block.
  if (!block.isValid()) block = document->begin();
  // While a large document is still being laid out, the position under the
  // view's corner says nothing yet; the blocks' own places end the walk.
  const qreal bottom = editor_.verticalScrollBar()->value() + view.height();
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  while (block.isValid()) {
    // Blocks already checked and unchanged are skipped.
    if (block.userState() != kChecked) CheckBlock(block);
    if (block == last) break;
    block = block.next();
    if (block.isValid() && layout->blockBoundingRect(block).top() > bottom) break;
  }
}

void LiveSpelling::CheckBlock(QTextBlock block) {
  QTextCharFormat misspelt;
  misspelt.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  misspelt.setUnderlineColor(Qt::red);
  const QString text = block.text();
  QList<QTextLayout::FormatRange> ranges;
  for (const WordSpan& span : WordsToCheck(text)) {
    if (!checker_.IsCorrect(text.mid(span.start, span.length))) {
      // Each word that the checker rejects gets a red spell-check underline over its span.
      ranges.append({int(span.start), int(span.length), misspelt});
    }
  }
  applying_ = true;
  // Redraws only when underlines come or go, so a block clean before and after costs no repaint.
  const bool had_ranges = !block.layout()->formats().isEmpty();
  block.layout()->setFormats(ranges);
  block.setUserState(kChecked);
  if (had_ranges || !ranges.isEmpty()) {
    editor_.document()->markContentsDirty(block.position(), block.length());
  }
  applying_ = false;
}

}  // namespace scrapwell
