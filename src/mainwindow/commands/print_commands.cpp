/*
 * PrintCommands ties the print menu commands to one TPreviewPrinter, which is built lazily.
 * ReadyPrinter creates the printer on first use, with callbacks that go back through s_, and
 * applies the stored page defaults once a registry is available. PrintIt builds one document from
 * what the viewer shows, then previews or prints it. PrintSelectedClips1Click skips the preview:
 * it builds one PrintDocument per selected clip, read from the store, and hands them all to
 * PrintSelections. Page setup changes the same printer, so its orientation and fonts carry over to
 * both kinds of printing.
 */
#include "mainwindow/commands/print_commands.h"

#include <QPrinter>
#include <QTextDocument>
#include <QWidget>

#include "clips/busy_cursor.h"
#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/viewer/clip_document_loader.h"
#include "picture/image_cache.h"
#include "printing/clip_pages.h"
#include "printing/preview_form.h"
#include "printing/preview_printer.h"
#include "printing/print_job.h"
#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

// Used as the title in PrintIt and as the printer's document name for the selected clips.
constexpr char kDocumentTitle[] = "Scrapwell Document";
constexpr char kPrintFailed[] = "The clips could not be printed.";

// Clips of these types are loaded as images; every other type is read as text.
bool IsPictureType(const QString& type) {
  return type == QLatin1String(kClipTypeBitmap) || type == QLatin1String(kClipTypeMetafile);
}

// The lines of a comments text with any line ends; none for an empty text.
QStringList Lines(const QString& text) {
  // An empty text gives no lines, rather than the single empty line that split would return.
  if (text.isEmpty()) return {};
  QString lf = text;
  // CRLF is replaced first, so "a\r\nb" gives two lines, not three with an empty one between them.
  lf.replace("\r\n", "\n").replace('\r', '\n');
  return lf.split('\n');
}

}  // namespace

PrintCommands::PrintCommands(PrintCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  using C = Command;
  s_.commands.OnTriggered({C::Print1, C::tbPrint}, this, [this] { PrintIt(false); });
  s_.commands.OnTriggered(C::PrintPreview1, this, [this] { PrintIt(true); });
  s_.commands.OnTriggered({C::PrintSelectedClips1, C::popPrint}, this,
                          [this] { PrintSelectedClips1Click(); });
  s_.commands.OnTriggered(C::PageSetup1, this, [this] { PageSetup1Click(); });
}

PrintCommands::~PrintCommands() = default;

void PrintCommands::set_choose_printer(std::function<bool(QPrinter&, QWidget*, int)> choose) {
  s_.choose_printer = std::move(choose);
}

void PrintCommands::set_run_dialog(std::function<int(QDialog&)> run) {
  s_.run_dialog = std::move(run);
}

// Goes through ReadyPrinter, so callers also get the stored defaults applied.
TPreviewPrinter& PrintCommands::printer() { return ReadyPrinter(); }

TPreviewPrinter& PrintCommands::ReadyPrinter() {
  if (!printer_) {
    PreviewPrinterServices services;
    // Through s_, so that a later set_... call is followed.
    services.choose_printer = [this](QPrinter& printer, QWidget* parent, int page_count) {
      // With no chooser set, the standard print dialog is used.
      return s_.choose_printer ? s_.choose_printer(printer, parent, page_count)
                               : RunPrintDialog(printer, parent, page_count);
    };
    services.show_message = [this](const QString& text) { s_.show_message(text); };
    services.registry = [this] { return s_.registry ? s_.registry() : nullptr; };
    services.run_dialog = [this](QDialog& dialog) {
      return s_.run_dialog ? s_.run_dialog(dialog) : dialog.exec();
    };
    printer_ = std::make_unique<TPreviewPrinter>(std::move(services));
  }
  // The registry may still be null before start-up has run. The check is repeated on each call
  // until a registry exists, and the defaults are applied once only, so later page setup changes
  // are not overwritten.
  if (!defaults_applied_ && s_.registry && s_.registry()) {
    printer_->ApplyStoredDefaults(*s_.registry());
    defaults_applied_ = true;
  }
  return *printer_;
}

void PrintCommands::PrintIt(bool preview) {
  TPreviewPrinter& printer = ReadyPrinter();
  const ShownClip shown = s_.shown_clip();
  const Settings& settings = s_.session.settings;
  // kNothing builds nothing, which leaves any earlier document in the printer.
  switch (shown.view) {
    case ShownClip::View::kComments:
      printer.MakeLinesDocument(Lines(shown.comments),
                                QFont(settings.CommentFont, settings.CommentSize));
      break;
    // With the "Web Browser" tab in front the editor's text is printed.
    case ShownClip::View::kText:
    case ShownClip::View::kWeb:
      // This needs a real clip id and a store; without them the editor's text is printed as it
      // stands.
      if (shown.in_part && shown.clip_id != 0 && s_.session.store) {
        // The editor holds only the clip's beginning; the whole is printed.
        BusyCursor busy;
        QTextDocument whole;
        // Uses the editor's default font, so the whole clip prints like the part on screen.
        whole.setDefaultFont(shown.text->defaultFont());
        ReadClipPayload(s_.session.store->LoadClipPayload(shown.clip_id), whole);
        printer.MakeRichTextDocument(whole);
      } else {
        printer.MakeRichTextDocument(*shown.text);
      }
      break;
    case ShownClip::View::kPicture:
      printer.MakePictureDocument(shown.picture, s_.window.logicalDpiX());
      break;
    case ShownClip::View::kNothing:
      break;
  }
  printer.SetTitle(kDocumentTitle);
  // Nothing has ever been shown, so nothing is printed and no message is given.
  if (!printer.has_document()) return;
  if (preview) {
    ShowPreview(printer, &s_.window);
  } else {
    printer.Print(&s_.window);
  }
}

void PrintCommands::PrintSelectedClips1Click() {
  const std::vector<qint64> ids = s_.selected_clip_ids();
  if (ids.empty() || !s_.session.store) return;
  TPreviewPrinter& preview_printer = ReadyPrinter();
  QPrinter& printer = preview_printer.printer();
  // The orientation comes from the page setup values, so Page Setup applies here too.
  printer.setPageOrientation(preview_printer.values().orientation);
  // The print dialog names its file after the document.
  printer.setDocName(kDocumentTitle);
  // A page count of 0 means the dialog offers no page range, since the pages are only laid out
  // afterwards.
  const bool chosen = s_.choose_printer ? s_.choose_printer(printer, &s_.window, 0)
                                        : RunPrintDialog(printer, &s_.window, 0);
  if (!chosen) return;
  // The question is asked only after a printer is chosen; Cancel skips it.
  const bool with_comments = s_.ask_yes_no("Print comments with each clip ?");
  BusyCursor busy;
  ClipStore& store = *s_.session.store;
  const Settings& settings = s_.session.settings;
  const QFont comment_font(settings.CommentFont, settings.CommentSize);
  const QFont text_font = preview_printer.options().body_font;
  // The paper is measured once and shared by every clip's pages.
  const Paper paper = preview_printer.MeasurePaper();
  const double screen_dpi = s_.window.logicalDpiX();
  std::vector<PrintDocument> documents;
  documents.reserve(ids.size());
  for (qint64 clip_id : ids) {
    const QString type = ReadClipType(store, clip_id);
    PrintableClip clip;
    if (with_comments) clip.comments = Lines(ReadClipNotes(store, clip_id));
    if (IsPictureType(type)) {
      ImageCache picture;
      // A payload that is no picture is passed over without a word.
      if (!picture.LoadPayload(store.LoadClipPayload(clip_id), type)) continue;
      clip.picture = picture.image();
    } else {
      clip.text = std::make_unique<QTextDocument>();
      clip.text->setDefaultFont(text_font);
      ReadClipPayload(store.LoadClipPayload(clip_id), *clip.text);
    }
    documents.push_back(
        PrintDocument{kDocumentTitle, paper,
                      ClipPages(std::move(clip), printer, paper, comment_font, screen_dpi)});
  }
  std::vector<PrintSelection> selections;
  for (const PrintDocument& document : documents) {
    // Every page of each document is selected: three pages give {0, 1, 2}.
    std::vector<int> pages(document.pages.size());
    for (size_t page = 0; page < pages.size(); ++page) pages[page] = static_cast<int>(page);
    // This stores a pointer into documents; the vector is not resized after the loop, so the
    // pointers stay valid.
    selections.push_back({&document, std::move(pages)});
  }
  const int copies = printer.copyCount();
  const bool printed = PrintSelections(printer, selections, copies);
  // Restores the copy count, undoing whatever PrintSelections did to it.
  printer.setCopyCount(copies);
  if (!printed) s_.show_message(kPrintFailed);
}

void PrintCommands::PageSetup1Click() { ReadyPrinter().PageSetup(&s_.window); }

}  // namespace scrapwell
