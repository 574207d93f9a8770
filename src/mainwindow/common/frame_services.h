#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace scrapwell {

// What every part may ask of the window it sits in: the status bar, the
// message and question boxes, the file and text pickers. The frame fills it
// once; tests replace the boxes and pickers. Parts copy the members they
// need into their own services.
struct FrameServices {
  // The text of status panel `panel` (0: notes and messages, 1: FlashPaste's
  // target, 2: the category and its count).
  std::function<QString(int panel)> status_text;
  std::function<void(int panel, const QString& text)> set_status_text;
  // An information box with an OK button.
  std::function<void(const QString& text)> show_message;
  // An error box (the error guard's).
  std::function<void(const QString& text)> show_error;
  // A yes/no question; true for Yes.
  std::function<bool(const QString& question)> ask_yes_no;
  // A yes/no warning before something that cannot be undone; true for Yes.
  std::function<bool(const QString& question)> ask_yes_no_warning;
  // The save dialog: the name to write, empty when cancelled.
  std::function<QString(const QString& caption, const QStringList& filters)> pick_save_file;
  // An input box: the text entered, nullopt when cancelled.
  std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                       const QString& initial)>
      ask_text;

  // Forwarders to copy into a part's services: each calls the member as it
  // stands at the call, so a box replaced after the parts were made (the
  // tests answer them) is the one used.
  std::function<void(const QString&)> ForwardShowMessage() const {
    return [this](const QString& text) { show_message(text); };
  }
  std::function<void(const QString&)> ForwardShowError() const {
    return [this](const QString& text) { show_error(text); };
  }
  std::function<bool(const QString&)> ForwardAskYesNo() const {
    return [this](const QString& question) { return ask_yes_no(question); };
  }
  std::function<QString(const QString&, const QStringList&)> ForwardPickSaveFile() const {
    return [this](const QString& caption, const QStringList& filters) {
      return pick_save_file(caption, filters);
    };
  }
  std::function<std::optional<QString>(const QString&, const QString&, const QString&)>
  ForwardAskText() const {
    return [this](const QString& caption, const QString& prompt, const QString& initial) {
      return ask_text(caption, prompt, initial);
    };
  }
  std::function<QString(int)> ForwardStatusText() const {
    return [this](int panel) { return status_text(panel); };
  }
  std::function<void(int, const QString&)> ForwardSetStatusText() const {
    return [this](int panel, const QString& text) { set_status_text(panel, text); };
  }
  // A note in the first status panel.
  std::function<void(const QString&)> ForwardNotice() const {
    return [this](const QString& text) { set_status_text(0, text); };
  }
};

}  // namespace scrapwell
