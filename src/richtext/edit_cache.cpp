#include "richtext/edit_cache.h"

#include <QTextBlock>
#include <QTextCursor>

#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "richtext/text_payload.h"

namespace scrapwell {

EditCache::EditCache() { document_.setUndoRedoEnabled(false); }

void EditCache::SetText(const QString& text) {
  QTextCursor start(&document_);
  start.movePosition(QTextCursor::Start);
  // The format after the first character, or the empty first line's own.
  start.movePosition(QTextCursor::NextCharacter);
  const QTextCharFormat format =
      document_.isEmpty() ? document_.begin().charFormat() : start.charFormat();
  InsertText(text, format);
}

void EditCache::SetFormattedText(const QString& text, const QString& family, double point_size,
                                 const QColor& color) {
  mode_ = Mode::kRich;
  QTextCharFormat format;
  format.setFontFamilies(QStringList{family});
  format.setFontPointSize(point_size);
  format.setForeground(color);
  InsertText(text, format);
}

void EditCache::Clear() { document_.clear(); }

void EditCache::InsertText(const QString& text, const QTextCharFormat& format) {
  document_.clear();
  QTextCursor cursor(&document_);
  cursor.setBlockCharFormat(format);
  QString lines = text;
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
  cursor.insertText(lines, format);
}

QString EditCache::PlainText() const { return DocumentPlainText(document_); }

QByteArray EditCache::StreamOut() const { return StreamOutDocument(document_, mode_); }

QByteArray StreamOutDocument(const QTextDocument& document, EditCache::Mode mode) {
  if (mode == EditCache::Mode::kRich) return WriteRtf(document);
  return DocumentPlainText(document).toUtf8();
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
  if (ReadRtf(payload, document_)) return;
  document_.clear();
  InsertText(DecodeTextPayload(payload), QTextCharFormat());
}

}  // namespace scrapwell
