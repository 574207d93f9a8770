/*
 * Registers the export command. When it runs, it asks for a file name, picks the format from the
 * name's extension, takes a snapshot of the list as shown and passes it to the matching writer in
 * list_export. ListToExport copies the header's column order, each column's width and alignment,
 * and the view's palette. It then reads every row from the model in blocks and turns each cell
 * into text with ClipCellText. The bytes are saved through QSaveFile, and an error box reports any
 * failure.
 */
#include "mainwindow/commands/export_commands.h"

#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>

#include "clips/busy_cursor.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/list/clip_list_model.h"

namespace scrapwell {
namespace {

// These are the save dialog's filters only; the extension of the chosen name, not the filter,
// decides the format.
const QStringList kExportFilters = {"Text File (*.txt)", "CSV File (*.csv)", "HTML File (*.htm)",
                                    "All Files (*)"};

// Gives #rrggbb, with no alpha.
QString HexColour(const QColor& colour) { return colour.name(QColor::HexRgb); }

}  // namespace

ExportCommands::ExportCommands(ExportCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.commands.OnTriggered(Command::ExportCategoryList1, this,
                          [this] { ExportCategoryList1Click(); });
}

ListExport ExportCommands::ListToExport() const {
  const ClipListModel& model = s_.complete_listing();
  const QHeaderView& header = *s_.view.horizontalHeader();
  ListExport list;
  std::vector<int> columns;  // logical columns in display order
  // Walking the visual positions and mapping each one to its logical column makes the export
  // follow columns the user dragged. Hidden columns are kept, with width 0.
  for (int visual = 0; visual < header.count(); ++visual) {
    const int column = header.logicalIndex(visual);
    columns.push_back(column);
    // Alignment is read from the first row only and applied to the whole column.
    const Qt::Alignment alignment =
        Qt::Alignment(model.data(model.index(0, column), Qt::TextAlignmentRole).toInt());
    list.columns.push_back({model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(),
                            s_.view.isColumnHidden(column) ? 0 : s_.view.columnWidth(column),
                            bool(alignment & Qt::AlignRight), bool(alignment & Qt::AlignHCenter)});
  }
  const QPalette& palette = s_.view.palette();
  list.header_background = HexColour(palette.color(QPalette::Button));
  list.cell_background = HexColour(palette.color(QPalette::Base));
  list.text_colour = HexColour(palette.color(QPalette::Text));
  // An invalid link colour means links are off; link_colour then stays empty and the HTML writer
  // uses the text colour for addresses too.
  if (model.link_color().isValid()) list.link_colour = HexColour(model.link_color());
  // The default locale is passed to every cell's text conversion.
  const QLocale locale;
  list.rows.reserve(size_t(model.rowCount()));
  // A few thousand rows a read, one statement each, past the list's cache.
  constexpr int kRowsPerRead = 4096;
  // Rows are read in blocks of 4096: 10000 rows take reads starting at 0, 4096 and 8192, the last
  // covering the remaining 1808.
  for (int first = 0; first < model.rowCount(); first += kRowsPerRead) {
    for (const ClipRow& row : model.ReadRows(first, kRowsPerRead)) {
      ListExportRow exported;
      exported.icon = ClipRowIcon(row);
      exported.cells.reserve(qsizetype(columns.size()));
      // Cells follow the same order as list.columns, so cell j belongs to column j.
      for (int column : columns) exported.cells.append(ClipCellText(row, column, locale));
      list.rows.push_back(std::move(exported));
    }
  }
  return list;
}

void ExportCommands::ExportCategoryList1Click() {
  const QString name = s_.pick_save_file("Export Category List", kExportFilters);
  // An empty name means the dialog was cancelled.
  if (name.isEmpty()) return;
  const ListExportFormat format = ListExportFormatOf(name);
  // An unknown extension is refused before any row is read.
  if (format == ListExportFormat::kNone) {
    s_.show_error("Cannot export to " + name +
                  ": the name must end in .txt, .csv, .htm or .html, which chooses the format.");
    return;
  }
  // The busy cursor lasts to the end of the function, covering the read, the formatting and the
  // write.
  BusyCursor busy;
  const ListExport list = ListToExport();
  // kHtml is the only case left here, because kNone returned above.
  const QByteArray bytes = format == ListExportFormat::kListText ? ListAsText(list)
                           : format == ListExportFormat::kCsv    ? ListAsCsv(list)
                                                                 : ListAsHtml(list);
  // Written in full under another name and then renamed: a failure leaves
  // any earlier file of that name as it was.
  QSaveFile file(name);
  // A failed open, a short write or a failed commit all give the same error box; without commit
  // the temporary file is discarded.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    s_.show_error("Cannot create file " + name);
  }
}

}  // namespace scrapwell
