#include "richtext/rtf_reader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "richtext/rtf_parser.h"

namespace scrapwell {
namespace {

constexpr double kTwipsPerPoint = 20.0;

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
  DocumentSink(QTextDocument& document, const RtfTables& tables, const std::atomic<bool>* stop)
      : cursor_(&document), tables_(tables), stop_(stop) {
    cursor_.beginEditBlock();
  }
  ~DocumentSink() override { cursor_.endEditBlock(); }

  void Text(const QString& text, const RtfCharFormat& format) override {
    if (Stopped()) return;  // the run that was under way when it stopped
    StartPendingBlock();
    cursor_.insertText(text, CharFormat(format));
  }

  void ParagraphEnd(const RtfParagraphFormat& format, const RtfCharFormat& mark) override {
    StartPendingBlock();
    // An empty paragraph keeps the size and font of its mark, as editors show it.
    if (cursor_.block().length() == 1) cursor_.setBlockCharFormat(CharFormat(mark));
    ApplyParagraph(format);
    pending_block_ = true;
  }

  // A final \par closes the last paragraph; it does not open an empty one.
  void Finish(const RtfParagraphFormat& format) override {
    if (!pending_block_ && !Stopped()) ApplyParagraph(format);
  }

  bool Stopped() const override { return stop_ && stop_->load(std::memory_order_relaxed); }

 private:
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

  QTextCursor cursor_;
  const RtfTables& tables_;
  const std::atomic<bool>* stop_;
  bool pending_block_ = false;
  QTextList* list_ = nullptr;
  RtfListKind list_kind_ = RtfListKind::kNone;
  int list_block_number_ = -1;
  bool has_cached_ = false;
  RtfCharFormat cached_key_;
  QTextCharFormat cached_;
};

class PlainTextSink : public RtfSink {
 public:
  void Text(const QString& text, const RtfCharFormat&) override {
    if (pending_break_) text_ += QLatin1String("\r\n");
    pending_break_ = false;
    if (text.contains(QChar::LineSeparator)) {
      text_ += QString(text).replace(QChar::LineSeparator, QLatin1String("\r\n"));
    } else {
      text_ += text;
    }
  }
  void ParagraphEnd(const RtfParagraphFormat&, const RtfCharFormat&) override {
    if (pending_break_) text_ += QLatin1String("\r\n");
    pending_break_ = true;
  }
  void Finish(const RtfParagraphFormat&) override {}

  QString TakeText() { return std::move(text_); }

 private:
  QString text_;
  bool pending_break_ = false;
};

}  // namespace

bool ReadRtf(const QByteArray& rtf, QTextDocument& document, const std::atomic<bool>* stop) {
  if (!IsRtfDocument(rtf)) return false;
  document.clear();
  // Loading replaces the content; there is nothing to undo step by step.
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  RtfTables tables;
  {
    DocumentSink sink(document, tables, stop);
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
