#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include "richtext/rtf_picture.h"

namespace scrapwell {

// Character properties of one run, as indices into the document's tables.
struct RtfCharFormat {
  int font = -1;  // -1: the document's default font
  int half_points = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int foreground = 0;  // colour table index; 0 is "automatic"
  int highlight = 0;
  bool operator==(const RtfCharFormat&) const = default;
};

enum class RtfListKind { kNone, kBullet, kDecimal, kLowerAlpha, kUpperAlpha };

enum class RtfAlignment { kLeft, kCenter, kRight, kJustify };

struct RtfParagraphFormat {
  RtfAlignment alignment = RtfAlignment::kLeft;
  int left_twips = 0;
  int right_twips = 0;
  int first_line_twips = 0;
  RtfListKind list = RtfListKind::kNone;
  bool in_table = false;  // \intbl: the paragraph is in a table cell
};

// A table row's definition (\trowd): the right edge of each cell (\cellx),
// in twips from the row's left.
inline constexpr int kMaxRtfTableColumns = 64;  // more than word processors allow

struct RtfRowFormat {
  QList<int> cell_right_twips;
};

struct RtfFont {
  QString name;
  int code_page = 0;  // 0: the document's code page
};

// What the reader has learnt from the font and colour tables so far.
struct RtfTables {
  QHash<int, RtfFont> fonts;  // by font number
  QList<QColor> colors;       // index 0 is usually automatic (an invalid colour)
  int default_font = 0;
  int code_page = 1252;
};

// Receives the content of an RTF document in reading order.
class RtfSink {
 public:
  virtual ~RtfSink() = default;
  // A run of text in one format. Tabs are '\t', line breaks
  // QChar::LineSeparator.
  virtual void Text(const QString& text, const RtfCharFormat& format) = 0;
  // The end of a paragraph (\par) and that paragraph's format.
  virtual void ParagraphEnd(const RtfParagraphFormat& format, const RtfCharFormat& mark) = 0;
  // A picture in the text, in the format of the text around it.
  virtual void Picture(const RtfPicture& picture, const RtfCharFormat& format) = 0;
  // Tables. The first content of a table paragraph starts a table with as
  // many columns as `row` defines (at least one); content comes cell by
  // cell, each cell ended by CellEnd (which ends its last paragraph too) and
  // each row by RowEnd. Content after RowEnd opens the next row, content
  // after CellEnd the next cell (a column more when the row has no cell
  // left). TableEnd comes before the first content outside the table and
  // before Finish.
  virtual void TableStart(const RtfRowFormat& row) = 0;
  virtual void CellEnd(const RtfParagraphFormat& format, const RtfCharFormat& mark) = 0;
  virtual void RowEnd(const RtfRowFormat& row) = 0;
  virtual void TableEnd() = 0;
  // The end of the document; `format` is that of the last, unterminated
  // paragraph.
  virtual void Finish(const RtfParagraphFormat& format) = 0;
  // True when the sink wants no more: the rest of the document is not read
  // (Finish still comes).
  virtual bool Stopped() const { return false; }
};

// True when `bytes` is an RTF document (starts with "{\rtf").
bool IsRtfDocument(const QByteArray& bytes);

// Reads an RTF document into `sink`; `tables` is filled as the font and
// colour tables are read and may be consulted from the sink. Malformed input
// never fails: unbalanced groups, unknown words and truncated escapes are
// read as far as they make sense. Returns false when `bytes` is not RTF.
bool ParseRtf(const QByteArray& bytes, RtfSink& sink, RtfTables& tables);

}  // namespace scrapwell
