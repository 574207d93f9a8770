#include "richtext/rtf_reader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <optional>

#include "richtext/rtf_parser.h"
#include "richtext/rtf_picture_image.h"

namespace scrapwell {
namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr double kTwipsPerPixel = 15.0;

// What the content after the end of a cell or row goes into.
enum class NextCell { kSame, kNextCell, kNextRow };

QTextListFormat::Style ListStyle(RtfListKind kind) {
  switch (kind) {
    case RtfListKind::kDecimal:
      return QTextListFormat::ListDecimal;
    case RtfListKind::kLowerAlpha:
      return QTextListFormat::ListLowerAlpha;
    case RtfListKind::kUpperAlpha:
      return QTextListFormat::ListUpperAlpha;
    default:
      return QTextListFormat::ListDisc;
  }
}

Qt::Alignment Alignment(RtfAlignment alignment) {
  switch (alignment) {
    case RtfAlignment::kCenter:
      return Qt::AlignHCenter;
    case RtfAlignment::kRight:
      return Qt::AlignRight;
    case RtfAlignment::kJustify:
      return Qt::AlignJustify;
    default:
      return Qt::AlignLeft;
  }
}

class DocumentSink : public RtfSink {
 public:
  // One edit block: the document lays itself out once, not after every run.
  DocumentSink(QTextDocument& document, const RtfTables& tables, const std::atomic<bool>* stop,
               const MetafileRenderer& render_metafile)
      : document_(document),
        cursor_(&document),
        tables_(tables),
        stop_(stop),
        render_metafile_(render_metafile) {
    cursor_.beginEditBlock();
  }
  ~DocumentSink() override { cursor_.endEditBlock(); }

  void Text(const QString& text, const RtfCharFormat& format) override {
    if (Stopped()) return;  // the run that was under way when it stopped
    EnterContent();
    cursor_.insertText(text, CharFormat(format));
  }

  // The image shows the picture; the picture itself, with its original
  // bytes, stays with the document for the writer.
  void Picture(const RtfPicture& picture, const RtfCharFormat& format) override {
    if (Stopped()) return;
    EnterContent();
    const QImage image = RtfPictureImage(picture, render_metafile_);
    QTextImageFormat image_format;
    image_format.merge(CharFormat(format));
    image_format.setName(AddPictureResource(document_, picture, image).toString());
    const QSizeF size = RtfPictureDisplaySize(picture, image.size());
    image_format.setWidth(size.width());
    image_format.setHeight(size.height());
    cursor_.insertImage(image_format);
  }

  void TableStart(const RtfRowFormat& row) override {
    if (Stopped()) return;
    const int columns = std::clamp(int(row.cell_right_twips.size()), 1, kMaxRtfTableColumns);
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(1);
    format.setCellPadding(2);
    // Inserted at the end of the paragraph before, the table follows it.
    table_ = cursor_.insertTable(1, columns, format);
    SetColumnWidths(row);
    row_ = column_ = 0;
    next_ = NextCell::kSame;
    MoveToCell();
  }

  void CellEnd(const RtfParagraphFormat& format, const RtfCharFormat& mark) override {
    if (Stopped() || table_ == nullptr) return;
    EnterCell();
    EndParagraph(format, mark);
    next_ = NextCell::kNextCell;
  }

  void RowEnd(const RtfRowFormat& row) override {
    if (Stopped() || table_ == nullptr) return;
    // A word processor may define the row only at its end.
    if (row_ == 0) SetColumnWidths(row);
    next_ = NextCell::kNextRow;
  }

  void TableEnd() override {
    if (Stopped() || table_ == nullptr) return;
    // The block after the table, which the table's insertion left empty.
    cursor_.setPosition(table_->lastPosition() + 1);
    table_ = nullptr;
    pending_block_ = false;
    list_ = nullptr;
  }

  void ParagraphEnd(const RtfParagraphFormat& format, const RtfCharFormat& mark) override {
    EnterCell();
    EndParagraph(format, mark);
    pending_block_ = true;
  }

  // A final \par closes the last paragraph; it does not open an empty one.
  void Finish(const RtfParagraphFormat& format) override {
    if (!pending_block_ && !Stopped()) ApplyParagraph(format);
  }

  bool Stopped() const override { return stop_ && stop_->load(std::memory_order_relaxed); }

 private:
  void EndParagraph(const RtfParagraphFormat& format, const RtfCharFormat& mark) {
    StartPendingBlock();
    // An empty paragraph keeps the size and font of its mark, as editors show it.
    if (cursor_.block().length() == 1) cursor_.setBlockCharFormat(CharFormat(mark));
    ApplyParagraph(format);
  }

  void EnterContent() {
    EnterCell();
    StartPendingBlock();
  }

  // Content after a cell or row ends goes into the next one, which is made
  // when the table has none yet. Past the last column there can be, it goes
  // on in the last cell, as paragraphs of its own.
  void EnterCell() {
    if (table_ == nullptr || next_ == NextCell::kSame) return;
    if (next_ == NextCell::kNextRow) {
      ++row_;
      column_ = 0;
      if (row_ >= table_->rows()) table_->appendRows(1);
      MoveToCell();
    } else if (column_ + 1 < kMaxRtfTableColumns) {
      ++column_;
      if (column_ >= table_->columns()) AppendColumn();
      MoveToCell();
    } else {
      pending_block_ = true;
    }
    next_ = NextCell::kSame;
  }

  void MoveToCell() {
    cursor_ = table_->cellAt(row_, column_).firstCursorPosition();
    pending_block_ = false;
    list_ = nullptr;
  }

  void AppendColumn() {
    table_->appendColumns(1);
    QTextTableFormat format = table_->format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    if (widths.isEmpty()) return;
    widths.append(QTextLength());
    format.setColumnWidthConstraints(widths);
    table_->setFormat(format);
  }

  // Fixed widths from the row's cell edges, while they are sensible.
  void SetColumnWidths(const RtfRowFormat& row) {
    if (row.cell_right_twips.size() != table_->columns()) return;
    QList<QTextLength> widths;
    int left = 0;
    for (const int right : row.cell_right_twips) {
      if (right <= left) return;
      widths.append(QTextLength(QTextLength::FixedLength, (right - left) / kTwipsPerPixel));
      left = right;
    }
    QTextTableFormat format = table_->format();
    format.setColumnWidthConstraints(widths);
    table_->setFormat(format);
  }

  void StartPendingBlock() {
    if (!pending_block_) return;
    cursor_.insertBlock(QTextBlockFormat(), cursor_.blockCharFormat());
    pending_block_ = false;
  }

  void ApplyParagraph(const RtfParagraphFormat& format) {
    QTextBlockFormat block;
    block.setAlignment(Alignment(format.alignment));
    block.setRightMargin(format.right_twips / kTwipsPerPoint);
    // A list item's indent comes from its list.
    if (format.list == RtfListKind::kNone) {
      block.setLeftMargin(std::max(0, format.left_twips) / kTwipsPerPoint);
      block.setTextIndent(format.first_line_twips / kTwipsPerPoint);
    }
    cursor_.setBlockFormat(block);

    const int block_number = cursor_.block().blockNumber();
    if (format.list == RtfListKind::kNone) {
      list_ = nullptr;
    } else if (list_ != nullptr && list_kind_ == format.list &&
               list_block_number_ == block_number - 1) {
      list_->add(cursor_.block());
    } else {
      QTextListFormat list_format;
      list_format.setStyle(ListStyle(format.list));
      list_ = cursor_.createList(list_format);
      list_kind_ = format.list;
    }
    list_block_number_ = block_number;
  }

  QTextCharFormat CharFormat(const RtfCharFormat& format) {
    if (has_cached_ && cached_key_ == format) return cached_;
    QTextCharFormat result;
    const auto font = tables_.fonts.constFind(format.font < 0 ? tables_.default_font : format.font);
    if (font != tables_.fonts.constEnd() && !font->name.isEmpty()) {
      result.setFontFamilies(QStringList{font->name});
    }
    result.setFontPointSize(format.half_points / 2.0);
    result.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    result.setFontItalic(format.italic);
    result.setFontUnderline(format.underline);
    result.setFontStrikeOut(format.strike);
    const QColor foreground = tables_.colors.value(format.foreground);
    if (foreground.isValid()) result.setForeground(foreground);
    const QColor highlight = tables_.colors.value(format.highlight);
    if (format.highlight > 0 && highlight.isValid()) result.setBackground(highlight);
    cached_key_ = format;
    cached_ = result;
    has_cached_ = true;
    return result;
  }

  QTextDocument& document_;
  QTextCursor cursor_;
  const RtfTables& tables_;
  const std::atomic<bool>* stop_;
  const MetafileRenderer& render_metafile_;
  bool pending_block_ = false;
  QTextTable* table_ = nullptr;
  int row_ = 0;
  int column_ = 0;
  NextCell next_ = NextCell::kSame;
  QTextList* list_ = nullptr;
  RtfListKind list_kind_ = RtfListKind::kNone;
  int list_block_number_ = -1;
  bool has_cached_ = false;
  RtfCharFormat cached_key_;
  QTextCharFormat cached_;
};

// The table PlainTextSink is in. Outside the class: a nested struct with
// member initialisers is not yet default-constructible for std::optional
// inside its enclosing class, as some compilers read the rules.
struct PlainTextTable {
  QList<QStringList> cells;  // by row, then column
  int columns = 1;
  int row = 0;
  int column = 0;
  NextCell next = NextCell::kSame;
};

// Gives the text the document reader's document has, where a table is a
// line for each of its cells, row by row, and a line after it.
class PlainTextSink : public RtfSink {
 public:
  void Text(const QString& text, const RtfCharFormat&) override {
    EnterCell();
    QString& out = Out();
    if (pending_break_) out += QLatin1String("\r\n");
    pending_break_ = false;
    if (text.contains(QChar::LineSeparator)) {
      out += QString(text).replace(QChar::LineSeparator, QLatin1String("\r\n"));
    } else {
      out += text;
    }
  }
  // A picture has no text, but it is content: it opens its paragraph.
  void Picture(const RtfPicture&, const RtfCharFormat& format) override { Text(QString(), format); }
  void ParagraphEnd(const RtfParagraphFormat&, const RtfCharFormat&) override {
    EnterCell();
    if (pending_break_) Out() += QLatin1String("\r\n");
    pending_break_ = true;
  }
  void TableStart(const RtfRowFormat& row) override {
    table_.emplace();
    table_->columns = std::clamp(int(row.cell_right_twips.size()), 1, kMaxRtfTableColumns);
    table_->cells.append(QStringList(table_->columns));
    pending_break_ = false;
  }
  void CellEnd(const RtfParagraphFormat&, const RtfCharFormat&) override {
    if (!table_) return;
    EnterCell();
    if (pending_break_) Out() += QLatin1String("\r\n");
    pending_break_ = false;
    table_->next = NextCell::kNextCell;
  }
  void RowEnd(const RtfRowFormat&) override {
    if (table_) table_->next = NextCell::kNextRow;
  }
  void TableEnd() override {
    if (!table_) return;
    for (const QStringList& row : table_->cells) {
      for (const QString& cell : row) text_ += QLatin1String("\r\n") + cell;
    }
    text_ += QLatin1String("\r\n");
    table_.reset();
    pending_break_ = false;
  }
  void Finish(const RtfParagraphFormat&) override {}

  QString TakeText() { return std::move(text_); }

 private:
  QString& Out() { return table_ ? table_->cells[table_->row][table_->column] : text_; }

  // As the document reader moves through its table.
  void EnterCell() {
    if (!table_ || table_->next == NextCell::kSame) return;
    PlainTextTable& table = *table_;
    if (table.next == NextCell::kNextRow) {
      ++table.row;
      table.column = 0;
      table.cells.append(QStringList(table.columns));
      pending_break_ = false;
    } else if (table.column + 1 < kMaxRtfTableColumns) {
      ++table.column;
      if (table.column >= table.columns) {
        ++table.columns;
        for (QStringList& row : table.cells) row.append(QString());
      }
      pending_break_ = false;
    } else {
      pending_break_ = true;
    }
    table.next = NextCell::kSame;
  }

  QString text_;
  bool pending_break_ = false;
  std::optional<PlainTextTable> table_;
};

}  // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument& document, const std::atomic<bool>* stop,
             const MetafileRenderer& render_metafile) {
  if (!IsRtfDocument(rtf)) return false;
  document.clear();
  // Loading replaces the content; there is nothing to undo step by step.
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  RtfTables tables;
  {
    DocumentSink sink(document, tables, stop, render_metafile);
    ParseRtf(rtf, sink, tables);
  }
  document.setUndoRedoEnabled(undo);
  return true;
}

QString RtfPlainText(const QByteArray& rtf) {
  RtfTables tables;
  PlainTextSink sink;
  if (!ParseRtf(rtf, sink, tables)) return QString();
  return sink.TakeText();
}

}  // namespace scrapwell
