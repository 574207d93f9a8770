#pragma once

#include <QImage>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "printing/page_painting.h"
#include "printing/text_options.h"

class QDialog;
class QPrinter;
class QTextDocument;
class QWidget;

namespace scrapwell {

class Registry;

// The print dialog on `printer`: pages 1 to `page_count` (all chosen at
// first; 0: no page choice) and the copies. True on OK.
bool RunPrintDialog(QPrinter& printer, QWidget* parent, int page_count);

// What the preview printer works with besides its document.
struct PreviewPrinterServices {
  // Lets the user choose the printer, the pages (1 to `page_count`; 0 when
  // there are no pages to choose) and the copies; false on Cancel. Empty:
  // the print dialog. Tests point the printer at a PDF file here.
  std::function<bool(QPrinter& printer, QWidget* parent, int page_count)> choose_printer;
  // Where the page setup's defaults are stored; may return null.
  std::function<Registry*()> registry;
  // The page setup's "Set &Default" question; empty: a warning box.
  std::function<QMessageBox::StandardButton(QWidget& parent, const QString& question)> confirm;
  // Tells that printing failed; empty: nothing is shown.
  std::function<void(const QString&)> show_message;
  // Runs a modal window (the preview, the page setup) and returns its
  // result; empty: exec().
  std::function<int(QDialog& dialog)> run_dialog;
};

// The printer of the window's documents: it keeps the last document made
// (memo lines, rich text over pages, a picture), the page setup's options,
// and the printer that measures pages and prints them. Without any installed
// printer pages are measured as US Letter (8.5 x 11 inches) for a PDF file,
// so the preview still works.
class TPreviewPrinter {
 public:
  explicit TPreviewPrinter(PreviewPrinterServices services = {});
  ~TPreviewPrinter();
  TPreviewPrinter(const TPreviewPrinter&) = delete;
  TPreviewPrinter& operator=(const TPreviewPrinter&) = delete;

  QPrinter& printer() { return *printer_; }
  // The paper as the printer measures it now (after a page setup, say).
  Paper MeasurePaper() const;

  const PageSetupValues& values() const { return values_; }
  const TTextOptions& options() const { return values_.options; }
  // Takes new options; the orientation goes to the printer.
  void SetValues(const PageSetupValues& values);
  // The stored page setup defaults over the built-in ones, once at start.
  void ApplyStoredDefaults(const Registry& registry);

  // Each of these makes a new document of the kind, replacing the last.
  // Rich text laid out inside the margins with header, footer and page
  // numbers.
  void MakeRichTextDocument(const QTextDocument& text);
  // Lines from one inch off the paper's left and top edge, continued on new
  // pages past the bottom margin.
  void MakeLinesDocument(const QStringList& lines, const QFont& font);
  // A picture of screen pixels (at `screen_dpi`) sized for the printer,
  // half an inch from the left and top edge, made smaller to fit the paper.
  void MakePictureDocument(const QImage& picture, double screen_dpi);
  void SetTitle(const QString& title) { document_.title = title; }
  const PrintDocument& document() const { return document_; }
  bool has_document() const { return has_document_; }

  // The print dialog, then the chosen pages in the chosen copies. False on
  // Cancel or when printing failed (which is told); nothing without pages.
  bool Print(QWidget* parent);
  // The page setup dialog; true after OK (the options are then the new
  // ones; the document is not laid out again).
  bool PageSetup(QWidget* parent);
  // Runs a modal window of the printer's (the preview, the page setup).
  int RunDialog(QDialog& dialog);

 private:
  PreviewPrinterServices s_;
  std::unique_ptr<QPrinter> printer_;
  PageSetupValues values_;
  PrintDocument document_;
  bool has_document_ = false;
};

}  // namespace scrapwell
