#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>

namespace scrapwell {

// The hidden rich-text buffer through which text, rich-text and file-list
// clips are made and read. It keeps the mode last set: plain at start.
// In rich mode its content streams out as an RTF document; in plain mode as
// its text in UTF-8 with CR LF between lines.
class EditCache {
 public:
  enum class Mode { kPlain, kRich };

  EditCache();

  Mode mode() const { return mode_; }
  void SetMode(Mode mode) { mode_ = mode; }

  // Replaces the content with `text` in the format of the content's first
  // character, as a rich edit control does when its text is set.
  void SetText(const QString& text);
  // Rich mode; `text` in one font, size and colour (captured plain text).
  void SetFormattedText(const QString& text, const QString& family, double point_size,
                        const QColor& color);
  void Clear();

  // The content as text with CR LF between lines.
  QString PlainText() const;
  // The payload bytes of the content in the current mode.
  QByteArray StreamOut() const;
  // Loads a stored payload in rich mode: an RTF document as RTF, anything
  // else as text (by byte-order mark, else 8-bit).
  void Load(const QByteArray& payload);

  QTextDocument& document() { return document_; }
  const QTextDocument& document() const { return document_; }

 private:
  void InsertText(const QString& text, const QTextCharFormat& format);

  Mode mode_ = Mode::kPlain;
  QTextDocument document_;
};

// The payload bytes of `document` in `mode`, as EditCache streams them out;
// for content edited elsewhere (the clip editor).
QByteArray StreamOutDocument(const QTextDocument& document, EditCache::Mode mode);

// The text of `document` with CR LF between paragraphs and lines.
QString DocumentPlainText(const QTextDocument& document);

}  // namespace scrapwell
