#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QTextDocument>
#include <QTextFormat>
#include <memory>
#include <optional>

namespace scrapwell {

// Text in one format as EditCache holds it in rich mode, with its plain text
// and payload already made. Making it needs no EditCache, so any thread may
// make it (MakeOneFormatContent) and hand it over (EditCache::SetContent):
// a copy of many megabytes is prepared that way off the GUI thread.
struct OneFormatContent {
  QString text;  // '\n' alone between lines
  QTextCharFormat format;
  QString plain_text;  // what EditCache::PlainText() gives for it
  QByteArray payload;  // what EditCache::StreamOut() gives for it in rich mode
};

// The format SetFormattedText gives its text.
QTextCharFormat OneFormat(const QString& family, double point_size, const QColor& color);

// The content SetFormattedText(text, ...) would make, in `format`, written
// as an RTF document whose default font is `default_font` (the buffer's
// document's default font). Safe on any thread.
OneFormatContent MakeOneFormatContent(const QString& text, const QTextCharFormat& format,
                                      const QFont& default_font);

// The hidden rich-text buffer through which text, rich-text and file-list
// clips are made and read. It keeps the mode last set: plain at start.
// In rich mode its content streams out as an RTF document; in plain mode as
// its text in UTF-8 with CR LF between lines.
//
// Text set in one format (SetText, SetFormattedText) goes into the document
// only when the document is asked for: its plain text and payload come
// straight from the text, the same as from the document, in a fraction of the
// time and memory. A copy of many megabytes is captured that way without
// building a document of it.
class EditCache {
 public:
  enum class Mode { kPlain, kRich };

  EditCache();

  Mode mode() const { return mode_; }
  void SetMode(Mode mode) {
    mode_ = mode;
    stream_.reset();
  }

  // Replaces the content with `text` in the format of the content's first
  // character, as a rich edit control does when its text is set.
  void SetText(const QString& text);
  // Rich mode; `text` in one font, size and colour (captured plain text).
  void SetFormattedText(const QString& text, const QString& family, double point_size,
                        const QColor& color);
  void Clear();
  // Rich mode; the content made by MakeOneFormatContent, taken as it is.
  void SetContent(OneFormatContent content);
  // The default font of the buffer's document, which a payload's f0 names.
  QFont DefaultFont() const { return document_.defaultFont(); }

  // The content as text with CR LF between lines.
  QString PlainText() const;
  // The payload bytes of the content in the current mode.
  QByteArray StreamOut() const;
  // Loads a stored payload in rich mode: an RTF document as RTF, anything
  // else as text (by byte-order mark, else 8-bit).
  void Load(const QByteArray& payload);

  // The content as a document of its own, when it is text in one format in
  // rich mode whose payload is at most `max_payload_bytes` (an ordinary
  // captured copy); the buffer is empty afterwards. Null otherwise, with the
  // buffer as it was. The document is the one its payload reads back as.
  std::unique_ptr<QTextDocument> TakeOneFormatDocument(qsizetype max_payload_bytes);

  // The content as a document (built now when it was set as text).
  QTextDocument& document();
  const QTextDocument& document() const;

 private:
  // Text in one format, with '\n' alone between lines, not yet in the
  // document.
  struct OneFormatText {
    QString text;
    QTextCharFormat format;
  };
  void InsertText(const QString& text, const QTextCharFormat& format);
  // Puts the pending text into the document.
  void BuildDocument() const;
  // `content` into the empty `document`, as a rich edit control takes it.
  static void InsertOneFormat(const OneFormatText& content, QTextDocument& document);

  Mode mode_ = Mode::kPlain;
  mutable QTextDocument document_;
  // When set, the content is this text and `document_` is empty.
  mutable std::optional<OneFormatText> pending_;
  // StreamOut() of the current content and mode, and PlainText() of the
  // pending text, once made: a capture asks for each several times.
  mutable std::optional<QByteArray> stream_;
  mutable std::optional<QString> plain_;
};

// The payload bytes of `document` in `mode`, as EditCache streams them out;
// for content edited elsewhere (the clip editor).
QByteArray StreamOutDocument(const QTextDocument& document, EditCache::Mode mode);

// The text of `document` with CR LF between paragraphs and lines.
QString DocumentPlainText(const QTextDocument& document);

}  // namespace scrapwell
