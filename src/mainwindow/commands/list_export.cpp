/*
 * Turns a ListExport snapshot into the bytes of one of three file formats. The text and CSV
 * writers build a QString and encode it once as UTF-16LE with a byte-order mark. The HTML writer
 * appends UTF-8 straight into a QByteArray, escaping each text and reusing a start tag made once
 * per column. The helpers here strip markup for the text format, quote cells and guard formulas
 * for CSV, and decide for each HTML cell whether it becomes a link.
 */
#include "mainwindow/commands/list_export.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <algorithm>
#include <vector>

#include "mainwindow/common/web_address.h"

namespace scrapwell {
namespace {

QByteArray Utf16WithBom(const QString& text) {
  // WriteBom puts the byte-order mark before the first encoded character.
  QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

// The cell text as the list's save format keeps it: anything between "<"
// and ">" is dropped, "<BR>" and "<HR>" (in any case) become line breaks.
QString WithoutMarkup(const QString& text) {
  // Text without '<' is returned as it is.
  if (!text.contains(u'<')) return text;
  QString plain;
  plain.reserve(text.size());
  qsizetype at = 0;
  while (at < text.size()) {
    const qsizetype open = text.indexOf(u'<', at);
    // The search for '>' starts after the '<', so "<>" is an empty tag and is simply dropped.
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open + 1);
    // An unclosed '<' keeps the rest as it is: "a<b" stays "a<b".
    if (close < 0) {
      plain += QStringView(text).mid(at);
      break;
    }
    plain += QStringView(text).mid(at, open - at);
    const QStringView tag = QStringView(text).mid(open + 1, close - open - 1);
    // The whole tag is compared, so "<br>" and "<HR>" break the line but "<BR/>" and "<br >" are
    // dropped without a break. For example, "a<b>c<BR>d" becomes "ac", CR LF, "d".
    if (tag.compare(u"BR", Qt::CaseInsensitive) == 0 ||
        tag.compare(u"HR", Qt::CaseInsensitive) == 0) {
      plain += QStringLiteral("\r\n");
    }
    at = close + 1;
  }
  return plain;
}

// Only the first character is checked for a formula: "-5" becomes "'-5", while " =1" is left
// alone.
QString CsvCell(const QString& text) {
  QString cell = text;
  if (!cell.isEmpty() &&
      (cell[0] == u'=' || cell[0] == u'+' || cell[0] == u'-' || cell[0] == u'@')) {
    cell.prepend(u'\'');
  }
  // Quoting is decided after the apostrophe is added. Commas and semicolons never cause quoting,
  // since the separator is a tab.
  const bool quote = std::any_of(cell.cbegin(), cell.cend(), [](QChar c) {
    return c == u'\t' || c == u'"' || c == u'\r' || c == u'\n';
  });
  if (!quote) return cell;
  // Inner quotes are doubled and the cell is wrapped: a"b becomes "a""b".
  cell.replace(QStringLiteral("\""), QStringLiteral("\"\""));
  return QChar(u'"') + cell + QChar(u'"');
}

// What a link shows: the address after its scheme.
QString LinkCaption(const QString& text) {
  const qsizetype scheme_end = text.indexOf(u"://");
  QString shown = scheme_end >= 0                                    ? text.mid(scheme_end + 3)
                  : text.startsWith(u"mailto:", Qt::CaseInsensitive) ? text.mid(7)
                                                                     : text;
  return shown.left(255);
}

// Appends `text` as UTF-8 with & < > and " escaped, as toHtmlEscaped does.
void AppendHtmlEscaped(QByteArray& out, QStringView text) {
  // Scanning UTF-8 bytes is enough: all four characters are ASCII, and multibyte UTF-8 sequences
  // never contain ASCII bytes.
  const QByteArray utf8 = text.toUtf8();
  qsizetype plain_from = 0;
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const char* entity = nullptr;
    switch (utf8[i]) {
      case '&':
        entity = "&amp;";
        break;
      case '<':
        entity = "&lt;";
        break;
      case '>':
        entity = "&gt;";
        break;
      case '"':
        entity = "&quot;";
        break;
      default:
        continue;
    }
    // The bytes since the last entity are copied in one run before the entity, rather than one
    // byte at a time.
    out.append(utf8.constData() + plain_from, i - plain_from);
    out.append(entity);
    plain_from = i + 1;
  }
  // The tail after the last entity, or the whole text when nothing needed escaping.
  out.append(utf8.constData() + plain_from, utf8.size() - plain_from);
}

// A cell's font tag and text; an address the list would open is a link.
// `open_tag` is the cell's start tag up to its font colour.
void AppendHtmlCell(QByteArray& out, const ListExport& list, const QByteArray& open_tag,
                    const QString& text, bool first) {
  // Empty text skips WebAddressUrl; an invalid QUrl from it means the cell is plain text.
  const QUrl address = text.isEmpty() ? QUrl() : WebAddressUrl(text);
  const bool link = address.isValid();
  out += open_tag;
  // The link colour is used only for an address while links are on; either colour fills the font
  // colour attribute that open_tag leaves open.
  out += (link && !list.link_colour.isEmpty() ? list.link_colour : list.text_colour).toLatin1();
  out += "\">";
  if (text.isEmpty()) {
    // An empty cell gets a break, lower case in the first column and upper case elsewhere.
    out += first ? "<br>" : "<BR>";
  } else if (link) {
    out += "<A HREF=\"";
    // The href is the URL's encoded form, escaped again so the attribute stays within its quotes.
    AppendHtmlEscaped(out, QString::fromUtf8(address.toEncoded()));
    out += "\">";
    AppendHtmlEscaped(out, LinkCaption(text));
    out += "</A>";
  } else {
    AppendHtmlEscaped(out, text);
  }
  out += "</font></td>\r\n";
}

}  // namespace

ListExportFormat ListExportFormatOf(const QString& file_name) {
  // suffix() is the part after the last dot: "list.backup.CSV" gives "csv". A name without a dot
  // gives an empty suffix, and so kNone.
  const QString extension = QFileInfo(file_name).suffix().toLower();
  if (extension == "txt") return ListExportFormat::kListText;
  if (extension == "csv") return ListExportFormat::kCsv;
  if (extension == "htm" || extension == "html") return ListExportFormat::kHtml;
  return ListExportFormat::kNone;
}

QByteArray ListAsText(const ListExport& list) {
  QString text;
  // The first line holds the column count and the row count, such as "3,120".
  text += QString("%1,%2\r\n").arg(list.columns.size()).arg(list.rows.size());
  for (size_t i = 0; i < list.columns.size(); ++i) {
    // One "cw index,width" line per column; the width is 0 for a hidden column.
    text += QString("cw %1,%2\r\n").arg(i).arg(list.columns[i].width);
  }
  for (size_t r = 0; r < list.rows.size(); ++r) {
    const ListExportRow& row = list.rows[r];
    for (qsizetype j = 0; j < row.cells.size(); ++j) {
      // Empty cells get no line at all.
      if (row.cells[j].isEmpty()) continue;
      QString cell = WithoutMarkup(row.cells[j]);
      if (cell.contains(u'\r') || cell.contains(u'\n')) {
        // CR becomes a tab and LF becomes character 8 (backspace), keeping each cell on one line:
        // "a", CR, LF, "b" becomes "a", tab, backspace, "b".
        cell.replace(u'\r', u'\t').replace(u'\n', QChar(8));
      }
      text += QString::number(j);
      text += u',';
      text += QString::number(r);
      text += u',';
      // Only the first column carries the row's icon index; every other cell writes -1. For
      // example, "0,5,2,Hello" is column 0, row 5, icon 2.
      text += QString::number(j == 0 ? row.icon : -1);
      text += u',';
      text += cell;
      text += QStringLiteral("\r\n");
    }
  }
  return Utf16WithBom(text);
}

QByteArray ListAsCsv(const ListExport& list) {
  QString text;
  for (const ListExportRow& row : list.rows) {
    for (qsizetype j = 0; j < row.cells.size(); ++j) {
      // A tab goes before every cell but the first.
      if (j > 0) text += u'\t';
      text += CsvCell(row.cells[j]);
    }
    text += QStringLiteral("\r\n");
    // The first row tells roughly how long the whole will be.
    if (&row == &list.rows.front()) text.reserve(text.size() * qsizetype(list.rows.size() + 1));
  }
  return Utf16WithBom(text);
}

QByteArray ListAsHtml(const ListExport& list) {
  // Built as UTF-8 straight away, each column's start tag made once.
  QByteArray html;
  // The charset declaration matches the UTF-8 bytes written.
  html += "<meta charset=\"utf-8\">\r\n";
  html += "<table border=\"1\" cellspacing=\"0\" width=\"100%\">\r\n";
  html += "<tr>\r\n";
  std::vector<QByteArray> open_tags;
  for (const ListExportColumn& column : list.columns) {
    // Header cells use the header background; an empty caption gets a break so the cell still
    // renders.
    html += "<td nowrap BGCOLOR=\"" + list.header_background.toLatin1() + "\"><B>";
    if (column.caption.isEmpty()) {
      html += "<BR>";
    } else {
      AppendHtmlEscaped(html, column.caption);
    }
    html += "</B></td>\r\n";
    // The tag ends inside the font colour attribute; AppendHtmlCell writes the colour and closes
    // the tag.
    QByteArray open_tag = "<td nowrap";
    if (column.align_right) open_tag += " align=\"right\"";
    if (column.align_center) open_tag += " align=\"center\"";
    open_tag += " BGCOLOR=\"" + list.cell_background.toLatin1() + "\"><font color=\"";
    open_tags.push_back(open_tag);
  }
  html += "</tr>\r\n";
  for (const ListExportRow& row : list.rows) {
    html += "<tr>\r\n";
    // Cells beyond the column count are skipped, and a shorter row simply ends early.
    for (qsizetype j = 0; j < row.cells.size() && size_t(j) < open_tags.size(); ++j) {
      AppendHtmlCell(html, list, open_tags[size_t(j)], row.cells[j], j == 0);
    }
    html += "</tr>\r\n";
    // The first row tells roughly how long the whole will be.
    if (&row == &list.rows.front()) html.reserve(html.size() * qsizetype(list.rows.size() + 1));
  }
  // The table ends after the last row; with no rows, only the header row is written.
  html += "</table><p>\r\n";
  return html;
}

}  // namespace scrapwell
