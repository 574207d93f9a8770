#pragma once

#include <vector>

#include "printing/page_painting.h"

class QPrinter;

namespace scrapwell {

// Some pages of one document, by index from 0, in the order printed.
struct PrintSelection {
  const PrintDocument* document = nullptr;
  std::vector<int> pages;
};

// The printer writes a file (PDF): a second job to it would replace the first.
bool PrintsToFile(const QPrinter& printer);

// The indexes of the pages that the printer's range choice (all, or pages
// from and to, numbered from 1) picks out of `page_count` pages.
std::vector<int> ChosenPages(const QPrinter& printer, int page_count);

// Prints `copies` copies of every selection. On a printer each copy of each
// selection is a print job of its own under its document's title; into a
// file one job holds them all, in that order, each selection on new sheets,
// so nothing overwrites what was printed before. The printer's own copy
// count is set to 1, as the copies are made here. Pages are painted at the
// printer's resolution from the paper coordinates they were laid out in.
// False when a job could not be started or a sheet not added.
bool PrintSelections(QPrinter& printer, const std::vector<PrintSelection>& selections, int copies);

}  // namespace scrapwell
