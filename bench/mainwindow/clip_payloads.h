#pragma once

// Clip payloads the main-window benchmarks store and show, made as the
// program itself would make them.
#include <QImage>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

#include "picture/image_cache.h"
#include "richtext/edit_cache.h"
#include "richtext/rtf_writer.h"

namespace scrapwell::bench {

// About 1 MB of RTF: prose in paragraphs, some words bold or italic, a few
// misspelt, so the live spelling has real work.
inline QByteArray MegabyteRtf() {
  static const QStringList words = {
      "the",     "clipboard", "keeps",    "every", "copy",    "and",      "shows", "it",
      "again",   "whenever",  "you",      "need",  "text",    "pictures", "files", "recieve",
      "managed", "quickly",   "category", "wich",  "history", "search",   "paste", "window"};
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat plain;
  plain.setFontFamilies(QStringList{"Arial"});
  plain.setFontPointSize(10);
  QTextCharFormat bold = plain;
  bold.setFontWeight(QFont::Bold);
  QTextCharFormat italic = plain;
  italic.setFontItalic(true);
  QByteArray rtf;
  for (int word = 0;; ++word) {
    cursor.insertText(words[(word * 7 + word / 24) % words.size()] + " ",
                      word % 5 == 0 ? bold : (word % 7 == 0 ? italic : plain));
    if (word % 18 == 17) cursor.insertBlock();
    if (word % 4096 == 4095) {
      rtf = WriteRtf(document);
      if (rtf.size() >= 1024 * 1024) return rtf;
    }
  }
}

// A copied text of about `bytes`, stored as the capture stores it.
inline QByteArray TextPayload(qsizetype bytes) {
  const QString line = "A copied line of ordinary text, as documents have.\n";
  EditCache cache;
  cache.SetFormattedText(line.repeated(bytes / line.size()), "Arial", 10, Qt::black);
  return cache.StreamOut();
}

inline QByteArray FullHdBitmap() {
  QImage image(1920, 1080, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
  }
  ImageCache cache;
  cache.SetBitmap(image);
  return cache.SaveBitmap();
}

}  // namespace scrapwell::bench
