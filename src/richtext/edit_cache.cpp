#include "richtext/edit_cache.h"

#include <QTextBlock>
#include <QTextCursor>

#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "richtext/text_payload.h"

namespace scrapwell {

EditCache::EditCache() { document_.setUndoRedoEnabled(false); }

void EditCache::SetText(const QString& text) {
  if (pending_) {
    const QTextCharFormat format = pending_->format;
    InsertText(text, format);
    return;
  }
  QTextCursor start(&document_);
  start.movePosition(QTextCursor::Start);
  // The format after the first character, or the empty first line's own.
  start.movePosition(QTextCursor::NextCharacter);
  const QTextCharFormat format =
      document_.isEmpty() ? document_.begin().charFormat() : start.charFormat();
  InsertText(text, format);
}

namespace {

// What the document would hold of `text` ('\n' between lines) as plain text:
// these marks break lines there, and an object mark has no text (see
// DocumentPlainText).
QString PlainTextOfOneFormat(const QString& text) {
  QString plain = text;
  if (plain.contains(QChar::ObjectReplacementCharacter))
    plain.remove(QChar::ObjectReplacementCharacter);
  for (const char16_t mark :
       {char16_t(0xFDD0), char16_t(0xFDD1), char16_t(0x2029), char16_t(0x2028)}) {
    if (plain.contains(QChar(mark))) plain.replace(QChar(mark), u'\n');
  }
  return WithCrLf(plain);
}

}  // namespace

QTextCharFormat OneFormat(const QString& family, double point_size, const QColor& color) {
  QTextCharFormat format;
  format.setFontFamilies(QStringList{family});
  format.setFontPointSize(point_size);
  format.setForeground(color);
  return format;
}

OneFormatContent MakeOneFormatContent(const QString& text, const QTextCharFormat& format,
                                      const QFont& default_font) {
  OneFormatContent content{WithLf(text), format, QString(), QByteArray()};
  content.plain_text = PlainTextOfOneFormat(content.text);
  // A document of this thread's own stands for the buffer's: the writer
  // reads only its default font for a text in one format.
  QTextDocument defaults;
  defaults.setDefaultFont(default_font);
  content.payload = WriteRtfText(content.text, format, defaults);
  return content;
}

void EditCache::SetFormattedText(const QString& text, const QString& family, double point_size,
                                 const QColor& color) {
  SetMode(Mode::kRich);
  InsertText(text, OneFormat(family, point_size, color));
}

void EditCache::SetContent(OneFormatContent content) {
  mode_ = Mode::kRich;
  document_.clear();
  plain_ = std::move(content.plain_text);
  stream_ = std::move(content.payload);
  pending_ = OneFormatText{std::move(content.text), content.format};
}

void EditCache::Clear() {
  pending_.reset();
  stream_.reset();
  plain_.reset();
  document_.clear();
}

void EditCache::InsertText(const QString& text, const QTextCharFormat& format) {
  document_.clear();
  stream_.reset();
  plain_.reset();
  pending_ = OneFormatText{WithLf(text), format};
}

void EditCache::BuildDocument() const {
  if (!pending_) return;
  const OneFormatText content = std::move(*pending_);
  pending_.reset();
  stream_.reset();
  plain_.reset();
  document_.clear();
  InsertOneFormat(content, document_);
}

void EditCache::InsertOneFormat(const OneFormatText& content, QTextDocument& document) {
  QTextCursor cursor(&document);
  cursor.setBlockCharFormat(content.format);
  cursor.insertText(content.text, content.format);
}

std::unique_ptr<QTextDocument> EditCache::TakeOneFormatDocument(qsizetype max_payload_bytes) {
  if (!pending_ || mode_ != Mode::kRich || StreamOut().size() > max_payload_bytes) return nullptr;
  auto document = std::make_unique<QTextDocument>();
  document->setUndoRedoEnabled(false);
  InsertOneFormat(*pending_, *document);
  Clear();
  return document;
}

QTextDocument& EditCache::document() {
  BuildDocument();
  return document_;
}

const QTextDocument& EditCache::document() const {
  BuildDocument();
  return document_;
}

QString EditCache::PlainText() const {
  if (!pending_) return DocumentPlainText(document_);
  if (!plain_) plain_ = PlainTextOfOneFormat(pending_->text);
  return *plain_;
}

QByteArray EditCache::StreamOut() const {
  // A document may change behind the cache's back; pending text cannot.
  if (!pending_) return StreamOutDocument(document_, mode_);
  if (!stream_) {
    stream_ = mode_ == Mode::kRich ? WriteRtfText(pending_->text, pending_->format, document_)
                                   : EncodeTextPayload(PlainText());
  }
  return *stream_;
}

QByteArray StreamOutDocument(const QTextDocument& document, EditCache::Mode mode) {
  if (mode == EditCache::Mode::kRich) return WriteRtf(document);
  return EncodeTextPayload(DocumentPlainText(document));
}

QString DocumentPlainText(const QTextDocument& document) {
  // The raw text keeps non-breaking spaces, which toPlainText() would turn
  // into plain ones.
  QString text = document.toRawText();
  // Frame marks (table cells) break lines as paragraphs do; embedded objects
  // have no text of their own.
  text.remove(QChar::ObjectReplacementCharacter);
  for (const char16_t mark : {char16_t(0xFDD0), char16_t(0xFDD1), char16_t(0x2029)}) {
    text.replace(QChar(mark), QChar::LineSeparator);
  }
  return WithCrLf(text.replace(QChar::LineSeparator, u'\n'));
}

void EditCache::Load(const QByteArray& payload) {
  mode_ = Mode::kRich;
  pending_.reset();
  stream_.reset();
  plain_.reset();
  if (ReadRtf(payload, document_)) return;
  InsertText(DecodeTextPayload(payload), QTextCharFormat());
}

}  // namespace scrapwell
