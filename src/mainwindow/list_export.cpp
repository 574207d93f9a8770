/*
 * Turns a prepared list (column widths and captions, rows of cell text, colours) into the bytes of
 * a saved file. The format is chosen from the file name's extension. The list text and
 * tab-separated CSV formats are written as UTF-16 little-endian with a byte order mark, and HTML
 * as UTF-8. Markup is stripped for the list text, CSV cells are quoted only when needed, and HTML
 * cells are escaped, with web addresses turned into links.
 */
#include "mainwindow/list_export.h"

#include <QFileInfo>
#include <QStringEncoder>

#include "mainwindow/web_address.h"

namespace scrapwell {
namespace {

QByteArray Utf16WithBom(const QString& text) {
  QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return encoder.encode(text);
}

// The cell text as the list's save format keeps it: anything between "<"
// and ">" is dropped, "<BR>" and "<HR>" (in any case) become line breaks.
QString WithoutMarkup(const QString& text) {
  // An unclosed "<" keeps the rest as is: "a<br>b<x" gives "a", a line break, then "b<x".
  QString plain;
  plain.reserve(text.size());
  qsizetype at = 0;
  while (at < text.size()) {
    const qsizetype open = text.indexOf(u'<', at);
    const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open + 1);
    if (close < 0) {
      plain += QStringView(text).mid(at);
      break;
    }
    plain += QStringView(text).mid(at, open - at);
    const QStringView tag = QStringView(text).mid(open + 1, close - open - 1);
    if (tag.compare(u"BR", Qt::CaseInsensitive) == 0 ||
        tag.compare(u"HR", Qt::CaseInsensitive) == 0) {
      plain += QStringLiteral("\r\n");
    }
    at = close + 1;
  }
  return plain;
}

QString CsvCell(const QString& text) {
  QString cell = text;
  // A cell starting with =, +, - or @ gets a leading apostrophe, so a spreadsheet takes it as text
  // rather than a formula.
  if (!cell.isEmpty() &&
      (cell[0] == u'=' || cell[0] == u'+' || cell[0] == u'-' || cell[0] == u'@')) {
    cell.prepend(u'\'');
  }
  // Cells are separated by tabs, so a tab, a quote or a line break forces quoting, with inner
  // quotes doubled.
  const bool quote =
      cell.contains(u'\t') || cell.contains(u'"') || cell.contains(u'\r') || cell.contains(u'\n');
  if (!quote) return cell;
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

// A cell's font tag and text; an address the list would open is a link.
QString HtmlCellContent(const ListExport& list, const QString& text, bool first) {
  const QUrl address = text.isEmpty() ? QUrl() : WebAddressUrl(text);
  const bool link = address.isValid();
  // The link colour applies only when the cell is a link and a link colour is set.
  const QString colour = link && !list.link_colour.isEmpty() ? list.link_colour : list.text_colour;
  QString content;
  if (text.isEmpty()) {
    // An empty cell still gets a break tag, written lower-case in the first column and upper-case
    // in the others.
    content = first ? QStringLiteral("<br>") : QStringLiteral("<BR>");
  } else if (link) {
    const QString href = QString::fromUtf8(address.toEncoded()).toHtmlEscaped();
    content = "<A HREF=\"" + href + "\">" + LinkCaption(text).toHtmlEscaped() + "</A>";
  } else {
    content = text.toHtmlEscaped();
  }
  return "<font color=\"" + colour + "\">" + content + "</font>";
}

}  // namespace

ListExportFormat ListExportFormatOf(const QString& file_name) {
  // The extension is compared in lower case, so "List.HTML" gives HTML; no extension or an unknown
  // one gives kNone.
  const QString extension = QFileInfo(file_name).suffix().toLower();
  if (extension == "txt") return ListExportFormat::kListText;
  if (extension == "csv") return ListExportFormat::kCsv;
  if (extension == "htm" || extension == "html") return ListExportFormat::kHtml;
  return ListExportFormat::kNone;
}

QByteArray ListAsText(const ListExport& list) {
  QString text;
  // The header line gives the column and row counts, followed by one "cw index,width" line per
  // column.
  text += QString("%1,%2\r\n").arg(list.columns.size()).arg(list.rows.size());
  for (size_t i = 0; i < list.columns.size(); ++i) {
    text += QString("cw %1,%2\r\n").arg(i).arg(list.columns[i].width);
  }
  for (size_t r = 0; r < list.rows.size(); ++r) {
    const ListExportRow& row = list.rows[r];
    for (qsizetype j = 0; j < row.cells.size(); ++j) {
      // Empty cells are skipped; each kept cell is written as column, row, icon (the row's icon in
      // column 0, -1 elsewhere), then its text.
      if (row.cells[j].isEmpty()) continue;
      QString cell = WithoutMarkup(row.cells[j]);
      // Carriage returns become tabs and line feeds become character 8, so every cell stays on one
      // line.
      cell.replace(u'\r', u'\t').replace(u'\n', QChar(8));
      text += QString::number(j) + u',' + QString::number(r) + u',' +
              QString::number(j == 0 ? row.icon : -1) + u',' + cell + QStringLiteral("\r\n");
    }
  }
  return Utf16WithBom(text);
}

QByteArray ListAsCsv(const ListExport& list) {
  QString text;
  for (const ListExportRow& row : list.rows) {
    for (qsizetype j = 0; j < row.cells.size(); ++j) {
      if (j > 0) text += u'\t';
      text += CsvCell(row.cells[j]);
    }
    text += QStringLiteral("\r\n");
  }
  return Utf16WithBom(text);
}

QByteArray ListAsHtml(const ListExport& list) {
  // Built as UTF-8 a row at a time: the text of a long list as one QString
  // would take twice the memory and a conversion at the end.
  QByteArray bytes;
  QString html;
  html += "<meta charset=\"utf-8\">\r\n";
  html += "<table border=\"1\" cellspacing=\"0\" width=\"100%\">\r\n";
  html += "<tr>\r\n";
  for (const ListExportColumn& column : list.columns) {
    const QString caption = column.caption.isEmpty() ? "<BR>" : column.caption.toHtmlEscaped();
    html += "<td nowrap BGCOLOR=\"" + list.header_background + "\"><B>" + caption + "</B></td>\r\n";
  }
  html += "</tr>\r\n";
  for (const ListExportRow& row : list.rows) {
    html += "<tr>\r\n";
    for (qsizetype j = 0; j < row.cells.size(); ++j) {
      const ListExportColumn& column = list.columns[size_t(j)];
      html += "<td nowrap";
      if (column.align_right) html += " align=\"right\"";
      if (column.align_center) html += " align=\"center\"";
      html += " BGCOLOR=\"" + list.cell_background + "\">" +
              HtmlCellContent(list, row.cells[j], j == 0) + "</td>\r\n";
    }
    html += "</tr>\r\n";
    // Reserved once, after the first row: that first chunk also holds the header, so 300
    // characters for a 1000-row list reserves 300,300 bytes.
    if (bytes.isEmpty()) bytes.reserve(html.size() * qsizetype(list.rows.size() + 1));
    bytes += html.toUtf8();
    html.clear();
  }
  // With no rows, the header is written together with the table's end.
  html += "</table><p>\r\n";
  bytes += html.toUtf8();
  return bytes;
}

}  // namespace scrapwell
