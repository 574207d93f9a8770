/*
 * Prints pages of laid-out documents with Qt. Sheets turns each selection into (document, page)
 * sheets, and PrintJob paints them under one QPainter, one sheet per page, scaled from paper to
 * printer resolution. PrintSelections decides how copies and selections are split into jobs.
 */
#include "printing/print_job.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace scrapwell {
namespace {

struct SheetToPrint {
  const PrintDocument* document;
  int page;
};

bool PrintJob(QPrinter& printer, const QString& title, const std::vector<SheetToPrint>& sheets) {
  // With nothing to print it reports success without opening the painter, so no empty job or file
  // is started.
  if (sheets.empty()) return true;
  printer.setDocName(title);
  // Page coordinates start at the paper's corner, not the printable area's.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  bool first = true;
  for (const SheetToPrint& sheet : sheets) {
    // A sheet is already open after begin(), so only later pages need newPage().
    if (!first && !printer.newPage()) return false;
    first = false;
    const Paper& paper = sheet.document->paper;
    // save/restore keeps each page's scale from compounding onto the next page's.
    painter.save();
    painter.scale(printer.logicalDpiX() / paper.dpi_x, printer.logicalDpiY() / paper.dpi_y);
    sheet.document->pages[sheet.page](painter);
    painter.restore();
  }
  return painter.end();
}

std::vector<SheetToPrint> Sheets(const PrintSelection& selection) {
  std::vector<SheetToPrint> sheets;
  for (int page : selection.pages) sheets.push_back({selection.document, page});
  return sheets;
}

}  // namespace

bool PrintsToFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

std::vector<int> ChosenPages(const QPrinter& printer, int page_count) {
  int first = 1;
  int last = page_count;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(first, printer.fromPage());
    if (printer.toPage() > 0) last = std::min(last, printer.toPage());
  }
  std::vector<int> pages;
  // Converts the 1-based range to 0-based indexes: 10 pages with a range of 3 to 12 give indexes 2
  // through 9, and a start past the end gives none.
  for (int page = first; page <= last; ++page) pages.push_back(page - 1);
  return pages;
}

bool PrintSelections(QPrinter& printer, const std::vector<PrintSelection>& selections, int copies) {
  copies = std::max(1, copies);
  printer.setCopyCount(1);
  if (PrintsToFile(printer)) {
    std::vector<SheetToPrint> sheets;
    // Copies are the outer loop: selections A and B with 2 copies give A, B, A, B in one job.
    for (int copy = 0; copy < copies; ++copy) {
      for (const PrintSelection& selection : selections) {
        const std::vector<SheetToPrint> more = Sheets(selection);
        sheets.insert(sheets.end(), more.begin(), more.end());
      }
    }
    const QString title = selections.empty() ? QString() : selections.front().document->title;
    return PrintJob(printer, title, sheets);
  }
  for (const PrintSelection& selection : selections) {
    for (int copy = 0; copy < copies; ++copy) {
      if (!PrintJob(printer, selection.document->title, Sheets(selection))) return false;
    }
  }
  return true;
}

}  // namespace scrapwell
