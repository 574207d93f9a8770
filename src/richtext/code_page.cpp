/*
 * Decodes legacy 8-bit text by Windows code page, falling back to Windows-1252 whenever a page is
 * unknown or unusable. DecodeCodePage names a Qt codec through CodecName. Windows-1252 itself is
 * decoded by hand, with a 32-entry table for bytes 0x80 to 0x9F, and EncodeWestern searches that
 * table in reverse.
 */
#include "richtext/code_page.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace scrapwell {
namespace {

// Windows-1252's upper half: 0x80-0x9F differ from Latin-1, the rest match.
// Undefined positions map to the same code point, as Windows itself does.
constexpr std::array<char16_t, 32> kWestern80To9F = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeWestern(const QByteArray& bytes) {
  // There is one QChar per byte, so the output is exactly bytes.size() long and every
  // uninitialized slot is written below.
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kWestern80To9F[b - 0x80]) : QChar(b);
  }
  return text;
}

QByteArray CodecName(int code_page) {
  switch (code_page) {
    case 437:
      return "IBM437";
    case 850:
      return "IBM850";
    case 932:
      return "Shift_JIS";
    case 936:
      return "GBK";
    case 949:
      return "EUC-KR";
    case 950:
      return "Big5";
    case 10000:
      return "macintosh";
    case 65001:
      return "UTF-8";
    default:
      // Other code pages in this span get a "windows-" name, e.g. 1251 becomes "windows-1251"; the
      // caller checks whether Qt knows that name.
      if (code_page >= 874 && code_page <= 1258) return "windows-" + QByteArray::number(code_page);
      return QByteArray();
  }
}

}  // namespace

int CodePageOfCharset(int charset) {
  switch (charset) {
    case 77:
      return 10000;
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    default:
      // 0 makes DecodeCodePage use Windows-1252.
      return 0;
  }
}

QString DecodeCodePage(const QByteArray& bytes, int code_page) {
  if (code_page == kCodePageWestern || code_page <= 0) return DecodeWestern(bytes);
  const QByteArray name = CodecName(code_page);
  if (name.isEmpty()) return DecodeWestern(bytes);
  QStringDecoder decoder(name.constData());
  if (!decoder.isValid()) return DecodeWestern(bytes);
  QString text = decoder.decode(bytes);
  // Output with decoding errors is kept unless nothing was decoded at all.
  return decoder.hasError() && text.isEmpty() ? DecodeWestern(bytes) : text;
}

int EncodeWestern(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  // Linear search of the 32 table entries; the byte is the entry's index plus 0x80.
  for (int i = 0; i < int(kWestern80To9F.size()); ++i) {
    if (kWestern80To9F[i] == u) return 0x80 + i;
  }
  return -1;
}

QString DecodeEightBitText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  // Any invalid UTF-8 sends the whole buffer to Windows-1252, never a mix of the two.
  return utf8.hasError() ? DecodeWestern(bytes) : text;
}

}  // namespace scrapwell
