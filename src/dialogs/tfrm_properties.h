#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "store/clip_properties.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace scrapwell {

class ClipStore;

struct PropertiesServices {
  ClipStore& store;
  // The clip whose properties are shown and saved.
  qint64 clip_id = 0;
  // Shows an information box with an OK button; returns once it is closed.
  std::function<void(const QString& text)> show_message;
};

// The clip properties dialog: the clip's name, window, address and comments,
// and the only place where a clip's hotkey and hotkey action are assigned.
//
// "Save" checks what was chosen, writes it (one transaction, see
// WriteClipProperties) and only then reports it; nothing is reported that
// was not written:
//   - a hotkey another clip holds: a message; the dialog stays open, nothing
//     is written;
//   - the clip deleted while the dialog was open: a message; the dialog
//     closes with nothing written;
//   - a store error: reported through the error guard; the dialog stays open.
// "Cancel", Esc and the close box write nothing.
class TfrmProperties : public QDialog {
  Q_OBJECT

 public:
  // Shows the dialog modally for `services.clip_id`, centred on `parent`'s
  // window, and returns what "Save" wrote, or nullopt when nothing was
  // written. With a value the caller brings the clip's list row and the
  // comments memo up to date from it:
  //   caption          = values.name.trimmed()
  //   Window, URL cell = values.window.trimmed(), values.url.trimmed()
  //                      (the URL icon when that URL is not empty)
  //   Hotkey cell      = HotkeyDisplayText(values.hotkey_chars)
  //   comments memo    = values.notes
  // Whatever it returns, the caller then registers the clip hotkeys anew
  // from the store, so a new, changed or removed hotkey takes effect at once.
  static std::optional<ClipPropertyValues> Edit(const PropertiesServices& services,
                                                QWidget* parent);

  // Builds the dialog and fills it from the store; Edit shows it.
  explicit TfrmProperties(const PropertiesServices& services, QWidget* parent = nullptr);

  // What "Save" wrote; nullopt until it wrote.
  const std::optional<ClipPropertyValues>& written() const { return written_; }

  // The entry of the dialog's own type icons that a clip shows: "Bitmap" 0,
  // "Drop Files" 3, "Metafile" 4, else 2 with an address and 1 without.
  static int TypeIconIndex(const QString& type, const QString& url);

 signals:
  // Sent after "Save" wrote, before the dialog closes.
  void PropertiesWritten(qint64 clip_id, const ClipPropertyValues& values);

 private:
  void BuildWidgets();
  void LoadClip();
  void ShowHotkey(const QString& hotkey_chars, int action);
  void HotKeyToggled(bool checked);
  void SysKeyChosen(int index);
  void SaveClick();
  bool TypeCanBeTyped() const;

  PropertiesServices services_;
  QString clip_type_;  // as read when the dialog was filled, trimmed
  std::optional<ClipPropertyValues> written_;

  QTabWidget* tc = nullptr;
  QLabel* imgType = nullptr;
  QLabel* lblType = nullptr;
  QLabel* lblSize = nullptr;
  QLabel* lblDate = nullptr;
  QLineEdit* txtName = nullptr;
  QLineEdit* txtWindow = nullptr;
  QLineEdit* txtURL = nullptr;
  QCheckBox* chkHotKey = nullptr;
  QComboBox* cboSysKeys = nullptr;
  QComboBox* cboHotKey = nullptr;
  QCheckBox* chkPaste = nullptr;
  QCheckBox* chkSendkeys = nullptr;
  QPlainTextEdit* memoNotes = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;
};

}  // namespace scrapwell
