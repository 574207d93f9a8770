/*
 * Keeps a high-resolution QPrinter, the page setup values and the last document made, and ties
 * them to the print and page setup dialogs. Each Make...Document call measures the paper anew and
 * replaces document_. Print sends that document with the chosen pages and copies to
 * PrintSelections. PageSetup runs TPageSetupForm and, on OK, passes its values through SetValues
 * so the printer's orientation follows. Modal windows go through RunDialog so the services can
 * replace exec().
 */
#include "printing/preview_printer.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>

#include "clips/busy_cursor.h"
#include "printing/form_values_store.h"
#include "printing/page_setup_form.h"
#include "printing/print_job.h"

namespace scrapwell {

// The page range option is offered only when there are pages; setMinMax limits the numbers that
// can be entered to 1..page_count.
bool RunPrintDialog(QPrinter& printer, QWidget* parent, int page_count) {
  QPrintDialog dialog(&printer, parent);
  // All pages are chosen at first; page numbers may be.
  printer.setPrintRange(QPrinter::AllPages);
  if (page_count > 0) {
    dialog.setMinMax(1, page_count);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  } else {
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  }
  return dialog.exec() == QDialog::Accepted;
}

// A missing choose_printer is replaced by RunPrintDialog so Print can call it without a check.
// Without installed printers the output goes to PDF on Letter paper so MeasurePaper still has a
// size, and the constructor ends by measuring so an empty document has paper for the preview.
TPreviewPrinter::TPreviewPrinter(PreviewPrinterServices services)
    : s_(std::move(services)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  if (!s_.choose_printer) s_.choose_printer = RunPrintDialog;
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    printer_->setPageSize(QPageSize(QPageSize::Letter));
  }
  // Pages are drawn from the paper's corner; the margins are our own.
  printer_->setFullPage(true);
  printer_->setPageMargins(QMarginsF(0, 0, 0, 0));
  printer_->setPageOrientation(values_.orientation);
  document_.paper = MeasurePaper();
}

TPreviewPrinter::~TPreviewPrinter() = default;

// The size in device pixels together with the dots per inch, from which Paper's X and Y convert
// inches to pixels.
Paper TPreviewPrinter::MeasurePaper() const {
  const QRectF paper = printer_->paperRect(QPrinter::DevicePixel);
  return Paper{paper.size(), static_cast<double>(printer_->logicalDpiX()),
               static_cast<double>(printer_->logicalDpiY())};
}

void TPreviewPrinter::SetValues(const PageSetupValues& values) {
  values_ = values;
  printer_->setPageOrientation(values_.orientation);
}

void TPreviewPrinter::ApplyStoredDefaults(const Registry& registry) {
  // The dialog, never shown, turns the stored control values into options.
  TPageSetupForm form(PageSetupFormServices{});
  // Filled first so values without a stored default keep the current ones; LoadStoredValues then
  // overwrites the others.
  form.Fill(values_);
  form.LoadStoredValues(registry);
  SetValues(form.Values());
}

void TPreviewPrinter::MakeRichTextDocument(const QTextDocument& text) {
  BusyCursor busy;
  const Paper paper = MeasurePaper();
  document_ =
      PrintDocument{document_.title, paper, RichTextPages(text, *printer_, paper, values_.options)};
  has_document_ = true;
}

void TPreviewPrinter::MakeLinesDocument(const QStringList& lines, const QFont& font) {
  const Paper paper = MeasurePaper();
  // The block gets one-inch offsets from the left and top and a limit one inch above the bottom
  // edge, all in device pixels.
  LineBlock block{lines,      font,       paper.X(1),
                  paper.Y(1), paper.Y(1), paper.size.height() - paper.Y(1)};
  document_ = PrintDocument{document_.title, paper, LinePages(paper, block)};
  has_document_ = true;
}

// document_ is replaced before the null check, so a null picture leaves a document without pages,
// which Print refuses. The area is half an inch in from each edge: the width less X(1) takes half
// an inch off both sides.
void TPreviewPrinter::MakePictureDocument(const QImage& picture, double screen_dpi) {
  const Paper paper = MeasurePaper();
  document_ = PrintDocument{document_.title, paper, {}};
  has_document_ = true;
  if (picture.isNull()) return;
  const QRectF area(paper.X(0.5), paper.Y(0.5), paper.size.width() - paper.X(1),
                    paper.size.height() - paper.Y(1));
  document_.pages.push_back(
      PicturePainter(picture, PictureRect(picture.size(), screen_dpi, paper, area)));
}

bool TPreviewPrinter::Print(QWidget* parent) {
  const int page_count = document_.PageCount();
  if (page_count == 0) return false;
  // Set again because the page setup's printer setup runs QPageSetupDialog on this same printer
  // and may have changed the orientation.
  printer_->setPageOrientation(values_.orientation);
  // The print dialog names its file after the document.
  printer_->setDocName(document_.title);
  if (!s_.choose_printer(*printer_, parent, page_count)) return false;
  BusyCursor busy;
  const int copies = printer_->copyCount();
  const bool printed =
      PrintSelections(*printer_, {{&document_, ChosenPages(*printer_, page_count)}}, copies);
  // The next print starts from the choice made here.
  printer_->setCopyCount(copies);
  if (!printed && s_.show_message) s_.show_message("The document could not be printed.");
  return printed;
}

// The printer setup button works on this printer directly, so its changes stay even if the form is
// cancelled. The form gets its stored position before it runs.
bool TPreviewPrinter::PageSetup(QWidget* parent) {
  PageSetupFormServices services;
  services.registry = s_.registry ? s_.registry() : nullptr;
  services.confirm = s_.confirm;
  services.printer_setup = [this](QWidget& owner) {
    QPageSetupDialog dialog(printer_.get(), &owner);
    dialog.exec();
  };
  TPageSetupForm form(std::move(services), parent);
  form.Fill(values_);
  if (Registry* registry = s_.registry ? s_.registry() : nullptr) {
    LoadFormPosition(*registry, TPageSetupForm::kRegistryKey, form);
  }
  if (RunDialog(form) != QDialog::Accepted) return false;
  SetValues(form.Values());
  return true;
}

int TPreviewPrinter::RunDialog(QDialog& dialog) {
  return s_.run_dialog ? s_.run_dialog(dialog) : dialog.exec();
}

}  // namespace scrapwell
