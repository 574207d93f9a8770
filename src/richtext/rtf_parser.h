#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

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
