#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

#include "store/options_choices.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace scrapwell {

class HotkeyEdit;
class NumberBox;

// What the Options dialog asks of the program. Every member may be empty: a
// button whose action is missing is disabled, and the pickers and messages
// fall back to Qt's own dialogs.
struct SettingsDialogServices {
  // Shows an information box with an OK button; returns once it is closed.
  std::function<void(const QString& text)> show_message;
  // Asks for a sound file; empty when cancelled.
  std::function<QString()> pick_wav_file;
  // Plays a sound file once (the file just picked).
  std::function<void(const QString& path)> play_sound;
  // Asks for a folder, starting at `start`, titled "Data Location"; empty
  // when cancelled.
  std::function<QString(const QString& start)> pick_folder;
  // Act at once, whatever the dialog's outcome.
  std::function<void()> delete_web_history;
  std::function<void()> delete_email_history;
  // The spelling checker's own options, in a dialog over `owner`.
  std::function<void(QWidget* owner)> spelling_options;
};

// The Options dialog ("Options"): five pages of settings, OK and Cancel.
// It edits an OptionsChoices and stores nothing itself; the caller stores
// what OK returns (StoreOptionsChoices). Only the two history buttons act at
// once.
//
// Tick boxes enable the boxes that belong to them: the sound file and its
// button, the two size limits, the two purge ages, the legacy browser name
// and the four hotkeys. Ticking "Display PastePicker Box  with:" when it was
// not ticked at opening puts "Ctrl+V" into its hotkey box; unticking it
// empties that box and unticks "Display Items in Trash Category". Number
// boxes take the digits 0-9 only.
//
// A purge option shows as its tick box and days: "D" + n ticked with n, any
// other kind unticked and empty, except "L" + n (keep the newest n, which
// has no control here), shown ticked with n. An "L" option comes back from
// Choices() as it was unless the user changed its tick box or days.
//
// OK checks the choices with ValidateOptionsChoices: a problem is shown
// through show_message, its box gets the focus (its page comes to the
// front; a disabled box's tick box gets it instead) and the dialog stays
// open. Cancel, Escape and the close box return nothing.
class TfrmSettings : public QDialog {
  Q_OBJECT
 public:
  TfrmSettings(QWidget* owner, const OptionsChoices& current, SettingsDialogServices services);

  // What the controls stand for now. data_folder_fixed and
  // browser_available are passed through from `current`. A ticked purge box
  // gives "D" + its days as five digits (FormatPurgeOption) after any
  // leading zeros are dropped; more than five digits are kept whole, so
  // that ValidateOptionsChoices refuses them rather than they are cut.
  OptionsChoices Choices() const;

  // Runs modally, centred over `owner`: the choices after OK, nullopt after
  // Cancel or any other close.
  static std::optional<OptionsChoices> Ask(QWidget* owner, const OptionsChoices& current,
                                           SettingsDialogServices services);

  // Every control's objectName is its member name.
  QTabWidget* tcPages = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

  // "General"
  NumberBox* edNumClips = nullptr;
  QCheckBox* cbPastePicker = nullptr;
  HotkeyEdit* edPPickerHK = nullptr;
  QCheckBox* cbShowTrash = nullptr;
  QRadioButton* rbDblClickProperties = nullptr;
  QRadioButton* rbDblClickCopy = nullptr;
  QCheckBox* cbPlayWav = nullptr;
  QLineEdit* edWavFile = nullptr;
  QPushButton* btnWavFile = nullptr;
  QCheckBox* cbStartMin = nullptr;
  QCheckBox* cbWinStart = nullptr;
  QCheckBox* cbCloseButton = nullptr;
  QCheckBox* cbBackup = nullptr;
  NumberBox* edNumBaks = nullptr;
  QCheckBox* cbIgnoreHDROPS = nullptr;
  QCheckBox* cbLiveSpelling = nullptr;
  QPushButton* btnSpellingOptions = nullptr;

  // "Appearance"
  QComboBox* cboCommentFont = nullptr;
  QLineEdit* edCommentSize = nullptr;
  QComboBox* cboDefFont = nullptr;
  QLineEdit* edDefSize = nullptr;
  QComboBox* cboClipListFont = nullptr;
  QLineEdit* edSizeClipListFont = nullptr;
  QComboBox* cboCatFont = nullptr;
  QLineEdit* edSizeCatFont = nullptr;
  QCheckBox* cbLinksEnabled = nullptr;
  QComboBox* cboURLColor = nullptr;  // each item's data: the colour as 0xBBGGRR
  QCheckBox* cbAutoExpand = nullptr;
  QCheckBox* cbExpandOnStart = nullptr;
  QCheckBox* cbSplashScreen = nullptr;
  QRadioButton* rbImageScroll = nullptr;
  QRadioButton* rbImageScale = nullptr;
  QRadioButton* rbImageStretch = nullptr;

  // "Hotkeys"
  QCheckBox* cbOpenSW = nullptr;
  HotkeyEdit* edOpenSWHK = nullptr;
  QCheckBox* cbPasteNext = nullptr;
  HotkeyEdit* edPasteNextHK = nullptr;
  QCheckBox* cbPastePrev = nullptr;
  HotkeyEdit* edPastePrevHK = nullptr;

  // "Internet"
  QGroupBox* gbURLLaunch = nullptr;
  QRadioButton* rbLaunchExternal = nullptr;
  QRadioButton* rbLaunchInternal = nullptr;
  QCheckBox* cbAltIE = nullptr;
  QLineEdit* edAltIE = nullptr;
  QLineEdit* edEmail = nullptr;
  QLineEdit* edSmtpServer = nullptr;
  QLineEdit* edSmtpUser = nullptr;
  QLineEdit* edSmtpPass = nullptr;
  QPushButton* btnDeleteWebHistory = nullptr;
  QPushButton* btnDeleteEmailHistory = nullptr;
  QLineEdit* edDelicious = nullptr;  // kept, never shown

  // "Advanced"
  QCheckBox* cbIgnoreText = nullptr;
  QLineEdit* edTextSize = nullptr;
  QCheckBox* cbIgnoreImage = nullptr;
  QLineEdit* edImageSize = nullptr;
  QCheckBox* cbDefaultPurge = nullptr;
  QLineEdit* edDefaultPurgeDays = nullptr;
  QCheckBox* cbTrashPurge = nullptr;
  QLineEdit* edTrashPurgeDays = nullptr;
  QLineEdit* edDataFolder = nullptr;
  QPushButton* btnDataFolder = nullptr;

 private:
  // The pages, built in tfrm_settings_pages.cpp.
  QWidget* BuildGeneralPage();
  QWidget* BuildAppearancePage();
  QWidget* BuildHotkeysPage();
  QWidget* BuildInternetPage();
  QWidget* BuildAdvancedPage();

  void BuildWidgets();
  void ConnectControls();
  // `boxes` are enabled only while `tick` is ticked.
  void EnableWhileTicked(QCheckBox* tick, std::initializer_list<QWidget*> boxes);
  void LoadChoices(const OptionsChoices& current);
  void PastePickerToggled(bool on);
  void BrowseWavClick();
  void BrowseFolderClick();
  void DeleteHistoryClick(const std::function<void()>& remove, const QString& done);
  void OkClick();
  // The box of a field named by ValidateOptionsChoices, on its page and
  // focused.
  void FocusField(const QString& field);

  OptionsChoices current_;
  SettingsDialogServices services_;
  // The tick box each dependent box belongs to.
  QHash<QWidget*, QCheckBox*> tick_of_;
  bool default_purge_edited_ = false;
  bool trash_purge_edited_ = false;
};

}  // namespace scrapwell
