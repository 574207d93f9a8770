#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "mainwindow/common/shown_clip.h"

class QDialog;
class QPrinter;
class QTextDocument;
class QWidget;

namespace scrapwell {

class CommandSet;
class Registry;
class TPreviewPrinter;
struct ClipSession;

struct PrintCommandsServices {
  ClipSession& session;
  const CommandSet& commands;
  // Parent of the dialogs; its screen resolution sizes pictures.
  QWidget& window;
  std::function<ShownClip()> shown_clip;
  std::function<std::vector<qint64>()> selected_clip_ids;
  std::function<bool(const QString&)> ask_yes_no;
  // Tells that printing failed.
  std::function<void(const QString&)> show_message;
  // The registry of the page setup's defaults; known once start-up has run.
  std::function<Registry*()> registry;
  // Chooses the printer, the pages (1 to `page_count`, 0: no page choice)
  // and the copies; false on Cancel. Empty: the print dialog.
  std::function<bool(QPrinter& printer, QWidget* parent, int page_count)> choose_printer{};
  // Runs the preview and the page setup; empty: exec().
  std::function<int(QDialog& dialog)> run_dialog{};
};

// "&Print ..." (also the toolbar's "Print" and the editor's "Print Clip"),
// "Print Pre&view ...", "Page Set&up ..." and "P&rint Selected Clips" (also
// the clip list pop-up's "Print"). Everything is printed from private
// documents: the viewer and the clip store are only read.
class PrintCommands : public QObject {
  Q_OBJECT
 public:
  explicit PrintCommands(PrintCommandsServices services, QObject* parent = nullptr);
  ~PrintCommands() override;

  // A new document of what the viewer shows ("Scrapwell Document"), then
  // the preview or the print dialog. With nothing to print shown, the last
  // document is used, if there is one.
  void PrintIt(bool preview);
  // The print dialog, the comments question, then every selected clip with
  // its comments when wanted: each clip a print job of its own on a
  // printer, all in one job into a file (a second would overwrite it).
  void PrintSelectedClips1Click();
  void PageSetup1Click();

  TPreviewPrinter& printer();
  void set_choose_printer(std::function<bool(QPrinter&, QWidget*, int)> choose);
  void set_run_dialog(std::function<int(QDialog&)> run);

 private:
  // The preview printer starts from the stored defaults, read once the
  // registry is there.
  TPreviewPrinter& ReadyPrinter();

  PrintCommandsServices s_;
  std::unique_ptr<TPreviewPrinter> printer_;
  bool defaults_applied_ = false;
};

}  // namespace scrapwell
