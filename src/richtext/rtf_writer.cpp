/*
 * Serialises a QTextDocument, or one string in one character format, as RTF. Writer walks the root
 * frame, writing tables as \trowd rows and other blocks as \pard paragraphs into body_, and it
 * records fonts and colours as it meets them. Document then wraps body_ in the header with the
 * font and colour tables, so it must run after the body is complete. Character formatting is
 * written as differences from state_, the properties last written, so the order in which blocks
 * and fragments are written matters. Pictures go back as the RTF bytes the document keeps for
 * them.
 */
#include "richtext/rtf_writer.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include "richtext/code_page.h"
#include "richtext/rtf_picture.h"

namespace scrapwell {
namespace {

constexpr double kTwipsPerPoint = 20.0;
// List paragraphs are indented 720 twips per indent level, with the first line hung back 360 twips
// so the marker sits in the hang.
constexpr int kListIndentTwips = 720;
constexpr int kListHangTwips = -360;
constexpr double kTwipsPerPixel = 15.0;
// The text width of a letter page with one-inch margins, shared by the
// columns of a table whose widths are not fixed.
constexpr int kTableWidthTwips = 9360;

// Character properties as the writer has last set them in the output.
struct CharState {
  // Font 0 is the document's default family, which the constructor puts first in fonts_.
  int font = 0;
  int half_points = 24;  // RTF's default size
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  // Colour index 0 is the table's automatic entry, so 0 means no colour set.
  int foreground = 0;
  int highlight = 0;
};

void AppendEscaped(QByteArray& out, QStringView text) {
  const char16_t* p = text.utf16();
  const char16_t* const end = p + text.size();
  while (p < end) {
    // Most text is written as it is: a run of it is copied in one go.
    const char16_t* const run = p;
    while (p < end && *p >= 0x20 && *p < 0x80 && *p != '\\' && *p != '{' && *p != '}') ++p;
    if (p > run) {
      const qsizetype at = out.size();
      // Grows once and narrows each code unit to a byte, which holds since the whole run is below
      // 0x80.
      out.resize(at + (p - run));
      char* to = out.data() + at;
      for (const char16_t* from = run; from < p; ++from) *to++ = char(*from);
      if (p == end) break;
    }
    const QChar c(*p++);
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
      out += "\\line ";
    } else if (u == 0x00A0) {
      out += "\\~";
    } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
      // Control characters and embedded objects have no text form.
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u";
      out += QByteArray::number(int(qint16(u)));
      const int western = EncodeWestern(c);
      if (western >= 0) {
        out += "\\'";
        out += QByteArray::number(western, 16).rightJustified(2, '0');
      } else {
        out += '?';
      }
    }
  }
}

class Writer {
 public:
  explicit Writer(const QTextDocument& document) : document_(document) {
    default_family_ = document.defaultFont().family();
    // A default font with no point size, such as one sized in pixels, counts as 12 points.
    default_points_ =
        document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12.0;
    fonts_.append(default_family_);
  }

  QByteArray Write() {
    WriteFrame(*document_.rootFrame());
    return Document();
  }

  // The blocks insertText would make of `text`, each a plain paragraph
  // whose text and mark are in `format` (as WriteBlock writes them).
  QByteArray WriteText(const QString& text, const QTextCharFormat& format) {
    // Room for the text plus an eighth for escapes and 256 bytes of markup.
    body_.reserve(text.size() + text.size() / 8 + 256);
    const QStringView all(text);
    auto is_break = [](char16_t u) {
      return u == '\n' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1;
    };
    // When only line feeds break paragraphs, indexOf finds each one; otherwise every character is
    // tested against is_break.
    const bool only_line_feeds = !text.contains(QChar(0x2029)) && !text.contains(QChar(0xFDD0)) &&
                                 !text.contains(QChar(0xFDD1));
    qsizetype start = 0;
    for (;;) {
      qsizetype end = start;
      if (only_line_feeds) {
        end = text.indexOf(u'\n', start);
        if (end < 0) end = text.size();
      } else {
        while (end < text.size() && !is_break(text[end].unicode())) ++end;
      }
      // A trailing break gives a last empty paragraph: "a\n" writes "a" and "" as two paragraphs,
      // and an empty text writes one empty paragraph.
      body_ += "\\pard ";
      // Every paragraph is in `format`: only the first one sets it.
      if (start == 0) WriteCharFormat(format);
      AppendEscaped(body_, all.mid(start, end - start));
      body_ += "\\par\r\n";
      if (end == text.size()) break;
      start = end + 1;
    }
    return Document();
  }

 private:
  // The header is built only now, since fonts_, symbol_font_ and colors_ grow while the body is
  // written.
  QByteArray Document() {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
      out += "{\\f" + QByteArray::number(i) +
             (i == symbol_font_ ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ");
      // A semicolon ends a name in \fonttbl, so any in a family name are removed.
      AppendEscaped(out, QString(fonts_[i]).remove(u';'));
      out += ";}";
    }
    out += "}\r\n";
    if (!colors_.isEmpty()) {
      // The leading ; is the empty automatic entry 0, which ColorIndex's 1-based indices rely on.
      out += "{\\colortbl ;";
      for (const QColor& color : colors_) {
        out += "\\red" + QByteArray::number(color.red()) + "\\green" +
               QByteArray::number(color.green()) + "\\blue" + QByteArray::number(color.blue()) +
               ';';
      }
      out += "}\r\n";
    }
    out += "\\uc1";
    out += body_;
    body_.clear();
    out += "}\r\n";
    return out;
  }

  // A document keeps an empty paragraph before a table at its start and
  // after one at its end, which no RTF paragraph made: those are left out.
  void WriteFrame(const QTextFrame& frame) {
    const bool root = &frame == document_.rootFrame();
    bool after_table = false;
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
      if (QTextFrame* child = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
          WriteTable(*table);
          after_table = true;
        } else {
          WriteFrame(*child);
          after_table = false;
        }
        continue;
      }
      const QTextBlock block = it.currentBlock();
      auto next = it;
      ++next;
      const bool empty = block.length() == 1 && block.textList() == nullptr;
      const bool before_table =
          !next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame()) != nullptr;
      // Only in the root frame, an empty non-list block is skipped when it is first and a table
      // follows, or when a table precedes it and it is last. A document holding only a table thus
      // writes just the table.
      const bool forced =
          root && empty && ((it == frame.begin() && before_table) || (after_table && next.atEnd()));
      if (!forced) WriteBlock(block);
      after_table = false;
    }
  }

  // Rows as \trowd ... \row, each cell's paragraphs marked \intbl and its
  // last one ended by \cell. A cell spanning several columns or rows is
  // written where it starts; the places it covers become empty cells.
  void WriteTable(const QTextTable& table) {
    // Every row is written with the same definition, built from the table's column widths.
    const QByteArray row_definition = RowDefinition(table);
    for (int row = 0; row < table.rows(); ++row) {
      body_ += row_definition;
      for (int column = 0; column < table.columns(); ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        QList<QTextBlock> blocks;
        // Only a cell's top-left position collects blocks; places covered by a span leave blocks
        // empty and are written as empty cells.
        if (cell.row() == row && cell.column() == column) CollectBlocks(cell.begin(), blocks);
        if (blocks.isEmpty()) {
          body_ += "\\pard\\intbl \\cell\r\n";
          continue;
        }
        for (qsizetype i = 0; i < blocks.size(); ++i) {
          WriteBlock(blocks[i], i + 1 == blocks.size() ? "\\cell" : "\\par", true);
        }
      }
      body_ += "\\row\r\n";
    }
  }

  QByteArray RowDefinition(const QTextTable& table) {
    const QList<QTextLength> widths = table.format().columnWidthConstraints();
    QByteArray out = "\\trowd\\trgaph108";
    int right = 0;
    for (int column = 0; column < table.columns(); ++column) {
      const QTextLength width = widths.value(column);
      // Fixed widths in pixels become twips; other widths share 9360 twips evenly, so three
      // columns give \cellx3120, \cellx6240, \cellx9360.
      const int twips = width.type() == QTextLength::FixedLength && width.rawValue() > 0
                            ? qRound(width.rawValue() * kTwipsPerPixel)
                            : kTableWidthTwips / table.columns();
      // Each right edge is at least 1 twip past the last, so the \cellx values rise.
      right += std::max(1, twips);
      out += "\\cellx" + QByteArray::number(right);
    }
    return out + "\r\n";
  }

  // The paragraphs of a cell; those of a table inside it are read as its own.
  static void CollectBlocks(QTextFrame::iterator it, QList<QTextBlock>& blocks) {
    for (; !it.atEnd(); ++it) {
      if (QTextFrame* child = it.currentFrame()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
          for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
              const QTextTableCell cell = table->cellAt(row, column);
              // A spanning nested cell is read only at its top-left position, so its blocks are
              // collected once.
              if (cell.row() == row && cell.column() == column) {
                CollectBlocks(cell.begin(), blocks);
              }
            }
          }
        } else {
          CollectBlocks(child->begin(), blocks);
        }
      } else {
        blocks.append(it.currentBlock());
      }
    }
  }

  // After \pard come the list marker and its indents, or \fi and \li, then \ri and the alignment;
  // zero margins and left alignment write nothing.
  void WriteBlock(const QTextBlock& block, const char* end = "\\par", bool in_table = false) {
    body_ += "\\pard";
    if (in_table) body_ += "\\intbl";
    const QTextBlockFormat format = block.blockFormat();
    if (QTextList* list = block.textList()) {
      WriteListMarker(*list, block);
    } else {
      // Points to twips at 20 a point: a 36-point left margin gives \li720.
      const int first = qRound(format.textIndent() * kTwipsPerPoint);
      const int left = qRound(format.leftMargin() * kTwipsPerPoint);
      if (first != 0) body_ += "\\fi" + QByteArray::number(first);
      if (left != 0) body_ += "\\li" + QByteArray::number(left);
    }
    const int right = qRound(format.rightMargin() * kTwipsPerPoint);
    if (right != 0) body_ += "\\ri" + QByteArray::number(right);
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter) {
      body_ += "\\qc";
    } else if (alignment & (Qt::AlignRight)) {
      body_ += "\\qr";
    } else if (alignment & Qt::AlignJustify) {
      body_ += "\\qj";
    }
    body_ += ' ';  // ends the last paragraph word

    bool wrote_text = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QTextCharFormat char_format = fragment.charFormat();
      // Each fragment sets its format first; WriteCharFormat writes only what changed since the
      // last one.
      WriteCharFormat(char_format);
      if (char_format.isImageFormat()) {
        // An image fragment's length counts the object characters sharing that format, so the
        // picture group is written that many times.
        WritePictures(char_format.toImageFormat(), fragment.length());
      } else {
        AppendEscaped(body_, fragment.text());
      }
      wrote_text = true;
    }
    // An empty line keeps its size.
    if (!wrote_text) WriteCharFormat(block.charFormat());
    body_ += end;
    body_ += "\r\n";
  }

  // A picture read from RTF goes back as the bytes it came in. Images from
  // elsewhere (pasted HTML) have no RTF form kept and are left out.
  void WritePictures(const QTextImageFormat& image, int count) {
    // Nothing is written when PictureOfImage has no kept RtfPicture for this image.
    const std::optional<RtfPicture> picture = PictureOfImage(document_, image);
    if (!picture) return;
    const QByteArray group = RtfPictureGroup(*picture);
    for (int i = 0; i < count; ++i) body_ += group;
  }

  void WriteListMarker(const QTextList& list, const QTextBlock& block) {
    const QTextListFormat::Style style = list.format().style();
    // Roman styles are written as letters of the same case, since only \pndec, \pnlcltr and
    // \pnucltr are chosen here.
    const bool numbered =
        style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
        style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
        style == QTextListFormat::ListUpperRoman;
    if (numbered) {
      // \pntext carries the number for readers that do not number themselves.
      body_ += "{\\pntext\\f0 ";
      AppendEscaped(body_, list.itemText(block));
      body_ += "\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1";
      if (style == QTextListFormat::ListLowerAlpha || style == QTextListFormat::ListLowerRoman) {
        body_ += "\\pnlcltr";
      } else if (style == QTextListFormat::ListUpperAlpha ||
                 style == QTextListFormat::ListUpperRoman) {
        body_ += "\\pnucltr";
      } else {
        body_ += "\\pndec";
      }
      body_ += "{\\pntxta.}}";
    } else {
      // Bullets use the Symbol font, added to fonts_ on first use, with byte B7 as the mark.
      const QByteArray symbol = QByteArray::number(SymbolFont());
      body_ += "{\\pntext\\f" + symbol + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + symbol +
               "\\pnindent0{\\pntxtb\\'B7}}";
    }
    // Indent level n gives \li of 720 times n with \fi-360: level 2 writes \fi-360\li1440, and a
    // level below 1 counts as 1.
    body_ += "\\fi" + QByteArray::number(kListHangTwips) + "\\li" +
             QByteArray::number(kListIndentTwips * std::max(1, list.format().indent()));
  }

  // Builds the wanted state from the format, writes control words only where it differs from
  // state_, then makes it the new state_.
  void WriteCharFormat(const QTextCharFormat& format) {
    CharState next;
    QString family = default_family_;
    const QStringList families = format.fontFamilies().toStringList();
    // The first family is used; none, or an empty one, falls back to the default family, font 0.
    if (!families.isEmpty() && !families.first().isEmpty()) family = families.first();
    next.font = FontIndex(family);
    const double points =
        format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : default_points_;
    // RTF sizes are in half points, at least 1: 10.5 points give \fs21.
    next.half_points = std::max(1, qRound(points * 2));
    next.bold = format.fontWeight() > QFont::Medium;
    next.italic = format.fontItalic();
    next.underline = format.fontUnderline();
    next.strike = format.fontStrikeOut();
    // Only a set, non-empty brush takes a colour entry; otherwise 0 stays, which writes \cf0 when
    // a colour was set before.
    if (format.hasProperty(QTextFormat::ForegroundBrush) &&
        format.foreground().style() != Qt::NoBrush) {
      next.foreground = ColorIndex(format.foreground().color());
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush) &&
        format.background().style() != Qt::NoBrush) {
      next.highlight = ColorIndex(format.background().color());
    }

    const qsizetype before = body_.size();
    if (next.font != state_.font) body_ += "\\f" + QByteArray::number(next.font);
    if (next.half_points != state_.half_points) {
      body_ += "\\fs" + QByteArray::number(next.half_points);
    }
    // state_ carries over between paragraphs, since \pard leaves character properties alone, so
    // turning one off needs its off word.
    if (next.bold != state_.bold) body_ += next.bold ? "\\b" : "\\b0";
    if (next.italic != state_.italic) body_ += next.italic ? "\\i" : "\\i0";
    if (next.underline != state_.underline) body_ += next.underline ? "\\ul" : "\\ulnone";
    if (next.strike != state_.strike) body_ += next.strike ? "\\strike" : "\\strike0";
    if (next.foreground != state_.foreground) {
      body_ += "\\cf" + QByteArray::number(next.foreground);
    }
    if (next.highlight != state_.highlight) {
      body_ += "\\highlight" + QByteArray::number(next.highlight);
    }
    // The delimiting space keeps the next text from joining the last word.
    if (body_.size() != before) body_ += ' ';
    state_ = next;
  }

  // A linear search of the family names; a new family is appended, so an index once given stays
  // valid.
  int FontIndex(const QString& family) {
    const int index = int(fonts_.indexOf(family));
    if (index >= 0) return index;
    fonts_.append(family);
    return int(fonts_.size() - 1);
  }

  // Symbol is added once, on the first bullet, and Document reads its index to mark it \fcharset2.
  int SymbolFont() {
    if (symbol_font_ < 0) {
      fonts_.append(QStringLiteral("Symbol"));
      symbol_font_ = int(fonts_.size() - 1);
    }
    return symbol_font_;
  }

  // 1-based: entry 0 of the colour table is "automatic".
  int ColorIndex(const QColor& color) {
    // rgb() reports alpha as opaque, so colours that differ only in alpha share an entry.
    const QColor opaque = color.toRgb();
    for (int i = 0; i < colors_.size(); ++i) {
      if (colors_[i].rgb() == opaque.rgb()) return i + 1;
    }
    colors_.append(opaque);
    return int(colors_.size());
  }

  const QTextDocument& document_;
  QString default_family_;
  double default_points_;
  QStringList fonts_;
  int symbol_font_ = -1;
  QList<QColor> colors_;
  CharState state_;
  QByteArray body_;
};

}  // namespace

// A fresh Writer for each call, since its fonts, colours and state are built during one write.
QByteArray WriteRtf(const QTextDocument& document) { return Writer(document).Write(); }

QByteArray WriteRtfText(const QString& text, const QTextCharFormat& format,
                        const QTextDocument& defaults) {
  // defaults supplies only the default font family and size; its content is not written.
  return Writer(defaults).WriteText(text, format);
}

}  // namespace scrapwell
