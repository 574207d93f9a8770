#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace scrapwell {

// The clip list as "Export Category List" writes it: its columns in display
// order (the hidden clip id column included) and every row's cell texts in
// that order.
struct ListExportColumn {
  QString caption;
  int width = 0;  // pixels; 0 for a hidden column
  bool align_right = false;
  bool align_center = false;
};

struct ListExportRow {
  int icon = -1;  // the row's position in the shared image list
  QStringList cells;
};

struct ListExport {
  std::vector<ListExportColumn> columns;
  std::vector<ListExportRow> rows;
  // Colours as #rrggbb. An address is written in `link_colour` when the
  // list draws links (empty: links are off).
  QString header_background;
  QString cell_background;
  QString text_colour;
  QString link_colour;
};

enum class ListExportFormat { kNone, kListText, kCsv, kHtml };

// By the file name's extension, whatever its case: .txt, .csv, .htm/.html;
// any other name gives kNone.
ListExportFormat ListExportFormatOf(const QString& file_name);

// The list's own save format: UTF-16LE with a byte-order mark, CR LF line
// ends; a count line, a width line per column, then one line per non-empty
// cell ("column,row,image,text"), the text with its markup removed and its
// CR and LF turned into tab and backspace.
QByteArray ListAsText(const ListExport& list);

// Tab-separated rows, no header, UTF-16LE with a byte-order mark, CR LF line
// ends. A cell holding a tab, a quote, CR or LF is quoted with its quotes
// doubled, so every cell reads back whole; a cell that starts with = + - or
// @ gets an apostrophe in front, so a spreadsheet shows it instead of
// running it as a formula.
QByteArray ListAsCsv(const ListExport& list);

// An HTML table in UTF-8. Every text is escaped; a cell becomes a link only
// when it holds an address the list itself opens (web or mailto), and the
// address goes into a quoted href.
QByteArray ListAsHtml(const ListExport& list);

}  // namespace scrapwell
