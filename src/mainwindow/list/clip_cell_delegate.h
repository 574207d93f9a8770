#pragma once

#include <QCache>
#include <QFont>
#include <QStaticText>
#include <QStyledItemDelegate>

namespace scrapwell {

// Draws the clip list's cells as the style draws them, but keeps each
// cell's shortened one-line text laid out between paints. Every copy moves
// all shown rows down one place, so the list repaints them all; laying the
// same names of up to 200 characters out again (shaping and eliding them)
// was most of the CPU a copy cost with the window open.
//
// Line breaks in a cell's text show as spaces: a row is one line high.
class ClipCellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  // The text a cell shows in `width` pixels, as drawn (for tests).
  QString ShownText(const QString& text, const QFont& font, int width,
                    Qt::TextElideMode mode = Qt::ElideRight) const;

 private:
  struct TextKey {
    QString text;
    QFont font;
    int width = 0;
    Qt::TextElideMode mode = Qt::ElideRight;
    bool operator==(const TextKey& other) const {
      return width == other.width && mode == other.mode && text == other.text && font == other.font;
    }
    friend size_t qHash(const TextKey& key, size_t seed = 0) {
      return qHashMulti(seed, key.text, key.font, key.width, int(key.mode));
    }
  };

  // Enough for every cell of a maximised window several times over.
  static constexpr int kCachedTexts = 4096;

  const QStaticText& LaidOut(const QString& text, const QFont& font, int width,
                             Qt::TextElideMode mode) const;

  mutable QCache<TextKey, QStaticText> laid_out_{kCachedTexts};
};

}  // namespace scrapwell
