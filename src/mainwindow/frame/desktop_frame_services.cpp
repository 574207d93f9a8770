/*
 * Builds the desktop FrameServices by wiring each member to a Qt standard box over the window, to
 * the status panels, or to the error guard's ReportError. The lambdas keep raw pointers to the
 * window and the panels, so both must outlive the returned struct and every forwarder copied from
 * it.
 */
#include "mainwindow/frame/desktop_frame_services.h"

#include <QInputDialog>
#include <QMessageBox>

#include "dialogs/save_file_picker.h"
#include "mainwindow/frame/status_panels.h"
#include "store/error_guard.h"

namespace scrapwell {

FrameServices DesktopFrameServices(QWidget& window, StatusPanels& status_panels) {
  QWidget* owner = &window;
  StatusPanels* panels = &status_panels;
  FrameServices frame;
  frame.status_text = [panels](int panel) { return panels->Text(panel); };
  frame.set_status_text = [panels](int panel, const QString& text) {
    panels->SetText(panel, text);
  };
  frame.show_message = [owner](const QString& text) {
    QMessageBox::information(owner, "Scrapwell", text);
  };
  frame.show_error = [](const QString& text) { ReportError(text); };
  frame.ask_yes_no = [owner](const QString& question) {
    return QMessageBox::question(owner, "Scrapwell", question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  // This is the same choice as ask_yes_no but with the warning icon, and any answer other than Yes
  // gives false.
  frame.ask_yes_no_warning = [owner](const QString& question) {
    return QMessageBox::warning(owner, "Scrapwell", question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  frame.pick_save_file = [owner](const QString& caption, const QStringList& filters) {
    return PickSaveFile(owner, caption, filters);
  };
  frame.ask_text = [owner](const QString& caption, const QString& prompt,
                           const QString& initial) -> std::optional<QString> {
    // getText sets ok only on acceptance, so an accepted empty entry gives an empty string, not
    // nullopt.
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, initial, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
  };
  return frame;
}

}  // namespace scrapwell
