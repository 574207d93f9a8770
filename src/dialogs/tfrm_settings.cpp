/*
 * Runs the Options dialog. It copies an OptionsChoices into the controls of five tabbed pages; on
 * OK it rebuilds an OptionsChoices from those controls, checks it with ValidateOptionsChoices and
 * hands it back through Ask. The constructor fixes the order: the widgets are built, then
 * ConnectControls wires the pointers the page builders set, and LoadChoices fills the controls
 * last, so its ticks already drive their dependent boxes. current_ keeps the opening values for
 * what no control edits, and the two purge flags decide whether a purge box may replace the stored
 * option.
 */
#include "dialogs/tfrm_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/dialog_placement.h"
#include "dialogs/save_cancel_row.h"
#include "dialogs/tfrm_settings_controls.h"
#include "store/error_guard.h"
#include "store/options_store.h"
#include "store/purge_option.h"

namespace scrapwell {
namespace {

const char kPickerDefaultHotkey[] = "Ctrl+V";

void ShowFont(QComboBox& list, const QString& family) {
  // findText matches exactly and case-sensitively by default, so "arial" does not select "Arial"
  // and is inserted as an entry of its own.
  int index = list.findText(family);
  // A font this desktop lacks is still the user's choice; it stays in the
  // list rather than being swapped for one that is installed.
  if (index < 0) {
    list.insertItem(0, family);
    index = 0;
  }
  list.setCurrentIndex(index);
}

// An age option ticked with its days; a keep-newest option ticked with its
// count too (the box has no other way to show that the category purges);
// anything else unticked and empty.
void ShowPurge(const QString& stored, QCheckBox& tick, QLineEdit& days) {
  const PurgeOption option = PurgeOption::Parse(stored);
  // Every kind other than Never ticks the box.
  const bool ticked = option.kind != PurgeOption::Kind::Never;
  const std::optional<qint64> number = option.Number();
  tick.setChecked(ticked);
  // The days box shows Number() only while ticked and only when it is not negative; otherwise it
  // is cleared.
  days.setText(ticked && number && *number >= 0 ? QString::number(*number) : QString());
}

QString ChosenPurge(const QString& opening, bool edited, const QCheckBox& tick,
                    const QLineEdit& days) {
  // Left untouched, a keep-newest option comes back exactly as stored, because the tick box and
  // days cannot express it. Once the user edits either one, the boxes win.
  if (!edited && PurgeOption::Parse(opening).kind == PurgeOption::Kind::KeepNewest) return opening;
  if (!tick.isChecked()) return kNeverPurge;
  // For example, ticked with "0000123456", the zeros are dropped to "123456". That is six digits,
  // so "D123456" comes back whole.
  QString digits = days.text();
  while (digits.startsWith(u'0')) digits.remove(0, 1);
  // FormatPurgeOption would cut a longer number to its first five digits.
  return digits.size() > 5 ? "D" + digits : FormatPurgeOption('D', digits);
}

}  // namespace

TfrmSettings::TfrmSettings(QWidget* owner, const OptionsChoices& current,
                           SettingsDialogServices services)
    : QDialog(owner), current_(current), services_(std::move(services)) {
  setObjectName("frmSettings");
  setWindowTitle("Options");
  // CustomizeWindowHint with only the title and close hints leaves a title bar with just the close
  // box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // From here on show_message is never empty, so OkClick and DeleteHistoryClick call it without a
  // check.
  if (!services_.show_message) {
    services_.show_message = [this](const QString& text) {
      QMessageBox::information(this, "Scrapwell", text);
    };
  }
  BuildWidgets();
  // The page builders set the control pointers, so connecting before BuildWidgets would use null
  // pointers.
  ConnectControls();
  // Loaded after the connections, so toggles set while loading also enable or disable the
  // dependent boxes.
  LoadChoices(current);
}

std::optional<OptionsChoices> TfrmSettings::Ask(QWidget* owner, const OptionsChoices& current,
                                                SettingsDialogServices services) {
  TfrmSettings dialog(owner, current, std::move(services));
  PlaceOverOwner(dialog, owner);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The dialog is still alive here, so Choices reads the controls as the user left them on OK.
  return dialog.Choices();
}

void TfrmSettings::BuildWidgets() {
  tcPages = new QTabWidget;
  tcPages->setObjectName("tcPages");
  tcPages->addTab(BuildGeneralPage(), "General");
  tcPages->addTab(BuildAppearancePage(), "Appearance");
  tcPages->addTab(BuildHotkeysPage(), "Hotkeys");
  tcPages->addTab(BuildInternetPage(), "Internet");
  tcPages->addTab(BuildAdvancedPage(), "Advanced");

  const SaveCancelRow row = MakeOkCancelRow(this);
  btnOK = row.save;
  btnCancel = row.cancel;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tcPages);
  layout->addLayout(row.layout);
}

void TfrmSettings::EnableWhileTicked(QCheckBox* tick, std::initializer_list<QWidget*> boxes) {
  for (QWidget* box : boxes) {
    // Recorded so that FocusField can redirect from a disabled box to its tick box.
    tick_of_.insert(box, tick);
    // toggled fires only on a change, so the state at connect time has to be set directly.
    box->setEnabled(tick->isChecked());
  }
  // The initializer_list's array ends with this call, so the lambda keeps its own copy of the
  // boxes.
  const QList<QWidget*> dependent(boxes);
  connect(tick, &QCheckBox::toggled, this, [dependent](bool on) {
    for (QWidget* box : dependent) box->setEnabled(on);
  });
}

void TfrmSettings::ConnectControls() {
  // Ctrl+Tab and Ctrl+PageDown step to the next page from any control, as
  // in other tabbed dialogs; with Shift, and Ctrl+PageUp, to the one before.
  const auto step_pages = [this](std::initializer_list<QKeySequence> keys, int step) {
    for (const QKeySequence& sequence : keys) {
      connect(new QShortcut(sequence, this), &QShortcut::activated, this, [this, step] {
        const int count = tcPages->count();
        // Adding count keeps the left side non-negative before the remainder. With five pages,
        // index 0 and step -1 give (0 - 1 + 5) % 5 = 4, which wraps to the last page.
        tcPages->setCurrentIndex((tcPages->currentIndex() + step + count) % count);
      });
    }
  };
  step_pages({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
  // With Shift held, Tab arrives as Key_Backtab, so that is the key to bind.
  step_pages({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
              QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
             -1);
  EnableWhileTicked(cbPlayWav, {edWavFile, btnWavFile});
  EnableWhileTicked(cbIgnoreText, {edTextSize});
  EnableWhileTicked(cbIgnoreImage, {edImageSize});
  EnableWhileTicked(cbDefaultPurge, {edDefaultPurgeDays});
  EnableWhileTicked(cbTrashPurge, {edTrashPurgeDays});
  EnableWhileTicked(cbAltIE, {edAltIE});
  EnableWhileTicked(cbPastePicker, {edPPickerHK});
  EnableWhileTicked(cbOpenSW, {edOpenSWHK});
  EnableWhileTicked(cbPasteNext, {edPasteNextHK});
  EnableWhileTicked(cbPastePrev, {edPastePrevHK});
  connect(cbPastePicker, &QCheckBox::toggled, this, &TfrmSettings::PastePickerToggled);

  // Any change by the user to a purge box makes it stand for what it shows,
  // even for an option it cannot show exactly.
  connect(cbDefaultPurge, &QCheckBox::toggled, this, [this] { default_purge_edited_ = true; });
  connect(edDefaultPurgeDays, &QLineEdit::textEdited, this,
          [this] { default_purge_edited_ = true; });
  connect(cbTrashPurge, &QCheckBox::toggled, this, [this] { trash_purge_edited_ = true; });
  connect(edTrashPurgeDays, &QLineEdit::textEdited, this, [this] { trash_purge_edited_ = true; });

  connect(btnWavFile, &QPushButton::clicked, this, Guarded([this] { BrowseWavClick(); }));
  connect(btnDataFolder, &QPushButton::clicked, this, Guarded([this] { BrowseFolderClick(); }));

  // The button is enabled only when the service exists, so the empty function is never reached
  // through it.
  btnSpellingOptions->setEnabled(bool(services_.spelling_options));
  connect(btnSpellingOptions, &QPushButton::clicked, this,
          Guarded([this] { services_.spelling_options(this); }));
  btnDeleteWebHistory->setEnabled(bool(services_.delete_web_history));
  // These are not wrapped in Guarded; DeleteHistoryClick guards the call itself so that it can
  // tell whether the deletion succeeded.
  connect(btnDeleteWebHistory, &QPushButton::clicked, this,
          [this] { DeleteHistoryClick(services_.delete_web_history, "Web history deleted."); });
  btnDeleteEmailHistory->setEnabled(bool(services_.delete_email_history));
  connect(btnDeleteEmailHistory, &QPushButton::clicked, this,
          [this] { DeleteHistoryClick(services_.delete_email_history, "Email history deleted."); });

  // OK does not accept directly; OkClick validates first and may keep the dialog open.
  connect(btnOK, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSettings::LoadChoices(const OptionsChoices& c) {
  edNumClips->SetText(c.NumClips);
  // Before its hotkey box and the Trash box, which its toggling changes.
  cbPastePicker->setChecked(c.PastePicker);
  edPPickerHK->SetShortcutText(c.PPickerHK);
  cbShowTrash->setChecked(c.ShowTrash);
  (c.DblClick == 2 ? rbDblClickCopy : rbDblClickProperties)->setChecked(true);
  cbPlayWav->setChecked(c.PlayWav);
  edWavFile->setText(c.WavFile);
  cbStartMin->setChecked(c.StartMin);
  cbWinStart->setChecked(c.WinStart);
  cbCloseButton->setChecked(c.CloseButton);
  cbBackup->setChecked(c.Backup);
  edNumBaks->SetText(c.NumBaks);
  cbIgnoreHDROPS->setChecked(c.IgnoreHDROPS);
  cbLiveSpelling->setChecked(c.livespelling);

  ShowFont(*cboCommentFont, c.CommentFont);
  edCommentSize->setText(c.CommentSize);
  ShowFont(*cboDefFont, c.DefFont);
  edDefSize->setText(c.DefSize);
  ShowFont(*cboClipListFont, c.ClipListFont);
  edSizeClipListFont->setText(c.SizeClipListFont);
  ShowFont(*cboCatFont, c.CatFont);
  edSizeCatFont->setText(c.SizeCatFont);
  cbLinksEnabled->setChecked(c.links_enabled);
  FillColourList(*cboURLColor, c.URLColor);
  cbAutoExpand->setChecked(c.AutoExpand);
  cbExpandOnStart->setChecked(c.ExpandOnStart);
  cbSplashScreen->setChecked(c.splash_screen);
  (c.ImageScale == 2   ? rbImageStretch
   : c.ImageScale == 1 ? rbImageScale
                       : rbImageScroll)
      ->setChecked(true);

  cbOpenSW->setChecked(c.OpenSW);
  edOpenSWHK->SetShortcutText(c.OpenSWHK);
  cbPasteNext->setChecked(c.PasteNext);
  edPasteNextHK->SetShortcutText(c.PasteNextHK);
  cbPastePrev->setChecked(c.PastePrev);
  edPastePrevHK->SetShortcutText(c.PastePrevHK);

  (c.URLLaunch == 1 ? rbLaunchInternal : rbLaunchExternal)->setChecked(true);
  // Links open inside only where the program has its browser tab.
  gbURLLaunch->setEnabled(c.browser_available);
  cbAltIE->setChecked(c.alt_ie);
  edAltIE->setText(c.AltIE);
  edEmail->setText(c.email);
  edSmtpServer->setText(c.smtpserver);
  edSmtpUser->setText(c.smtpuser);
  edSmtpPass->setText(c.smtppass);
  edDelicious->setText(c.delicious);

  cbIgnoreText->setChecked(c.IgnoreText);
  edTextSize->setText(c.TextSize);
  cbIgnoreImage->setChecked(c.IgnoreImage);
  edImageSize->setText(c.ImageSize);
  ShowPurge(c.default_purge, *cbDefaultPurge, *edDefaultPurgeDays);
  ShowPurge(c.trash_purge, *cbTrashPurge, *edTrashPurgeDays);
  edDataFolder->setText(c.data_folder);
  // A fixed folder can still be seen and is returned as typed; only browsing is disabled.
  btnDataFolder->setEnabled(!c.data_folder_fixed);

  // Showing them was no edit.
  default_purge_edited_ = false;
  trash_purge_edited_ = false;
}

OptionsChoices TfrmSettings::Choices() const {
  OptionsChoices c;
  c.NumClips = edNumClips->text();
  c.PastePicker = cbPastePicker->isChecked();
  c.PPickerHK = edPPickerHK->ShortcutText();
  c.ShowTrash = cbShowTrash->isChecked();
  // Copy is 2 and Properties 1. LoadChoices selected Properties for any value but 2, so a stored 0
  // comes back as 1.
  c.DblClick = rbDblClickCopy->isChecked() ? 2 : 1;
  c.PlayWav = cbPlayWav->isChecked();
  c.WavFile = edWavFile->text();
  c.StartMin = cbStartMin->isChecked();
  c.WinStart = cbWinStart->isChecked();
  c.CloseButton = cbCloseButton->isChecked();
  c.Backup = cbBackup->isChecked();
  c.NumBaks = edNumBaks->text();
  c.IgnoreHDROPS = cbIgnoreHDROPS->isChecked();
  c.livespelling = cbLiveSpelling->isChecked();

  c.CommentFont = cboCommentFont->currentText();
  c.CommentSize = edCommentSize->text();
  c.DefFont = cboDefFont->currentText();
  c.DefSize = edDefSize->text();
  c.ClipListFont = cboClipListFont->currentText();
  c.SizeClipListFont = edSizeClipListFont->text();
  c.CatFont = cboCatFont->currentText();
  c.SizeCatFont = edSizeCatFont->text();
  c.links_enabled = cbLinksEnabled->isChecked();
  c.URLColor = cboURLColor->currentData().toInt();
  c.AutoExpand = cbAutoExpand->isChecked();
  c.ExpandOnStart = cbExpandOnStart->isChecked();
  c.splash_screen = cbSplashScreen->isChecked();
  // A loaded value other than 1 or 2 showed Scroll and so comes back as 0.
  c.ImageScale = rbImageStretch->isChecked() ? 2 : rbImageScale->isChecked() ? 1 : 0;

  c.OpenSW = cbOpenSW->isChecked();
  c.OpenSWHK = edOpenSWHK->ShortcutText();
  c.PasteNext = cbPasteNext->isChecked();
  c.PasteNextHK = edPasteNextHK->ShortcutText();
  c.PastePrev = cbPastePrev->isChecked();
  c.PastePrevHK = edPastePrevHK->ShortcutText();

  // Set from the loaded value even while gbURLLaunch is disabled, so a disabled group returns what
  // it was given.
  c.URLLaunch = rbLaunchInternal->isChecked() ? 1 : 0;
  // No control edits these, so they come from the opening values.
  c.browser_available = current_.browser_available;
  c.alt_ie = cbAltIE->isChecked();
  // An unticked box gives an empty name, whatever text the box still shows.
  c.AltIE = c.alt_ie ? edAltIE->text() : QString();
  c.email = edEmail->text();
  c.smtpserver = edSmtpServer->text();
  c.smtpuser = edSmtpUser->text();
  c.smtppass = edSmtpPass->text();
  c.delicious = edDelicious->text();

  c.IgnoreText = cbIgnoreText->isChecked();
  c.TextSize = edTextSize->text();
  c.IgnoreImage = cbIgnoreImage->isChecked();
  c.ImageSize = edImageSize->text();
  // Each purge box is judged against the opening text and its edited flag.
  c.default_purge = ChosenPurge(current_.default_purge, default_purge_edited_, *cbDefaultPurge,
                                *edDefaultPurgeDays);
  c.trash_purge =
      ChosenPurge(current_.trash_purge, trash_purge_edited_, *cbTrashPurge, *edTrashPurgeDays);
  c.data_folder = edDataFolder->text();
  c.data_folder_fixed = current_.data_folder_fixed;
  return c;
}

void TfrmSettings::PastePickerToggled(bool on) {
  if (on) {
    // Only a picker that was unticked at opening gets the default. If one that opened ticked is
    // unticked and ticked again, its box stays empty.
    if (!current_.PastePicker) edPPickerHK->SetShortcutText(kPickerDefaultHotkey);
  } else {
    edPPickerHK->SetShortcutText(QString());
    // The Trash is shown in the picker only.
    cbShowTrash->setChecked(false);
  }
}

void TfrmSettings::BrowseWavClick() {
  const QString chosen = services_.pick_wav_file
                             ? services_.pick_wav_file()
                             : QFileDialog::getOpenFileName(
                                   this, "Sound File", QFileInfo(edWavFile->text()).absolutePath(),
                                   "Wave Files (*.wav);;All Files (*)");
  // A cancelled picker leaves the box unchanged and plays nothing.
  if (chosen.isEmpty()) return;
  edWavFile->setText(chosen);
  // Heard once, so the user knows what was chosen.
  if (services_.play_sound) services_.play_sound(chosen);
}

void TfrmSettings::BrowseFolderClick() {
  const QString start = edDataFolder->text();
  const QString chosen = services_.pick_folder
                             ? services_.pick_folder(start)
                             : QFileDialog::getExistingDirectory(this, "Data Location", start);
  // A cancelled picker keeps the old path.
  if (!chosen.isEmpty()) edDataFolder->setText(chosen);
}

void TfrmSettings::DeleteHistoryClick(const std::function<void()>& remove, const QString& done) {
  // The message shows only when RunGuarded returns true.
  if (RunGuarded(remove)) services_.show_message(done);
}

void TfrmSettings::OkClick() {
  QString field;
  // An empty problem means the choices pass; otherwise `field` names the box to blame.
  const QString problem = ValidateOptionsChoices(Choices(), &field);
  if (problem.isEmpty()) {
    accept();
    return;
  }
  services_.show_message(problem);
  FocusField(field);
}

void TfrmSettings::FocusField(const QString& field) {
  const std::pair<const char*, QWidget*> boxes[] = {
      {"NumClips", edNumClips},
      {"NumBaks", edNumBaks},
      {"CommentSize", edCommentSize},
      {"DefSize", edDefSize},
      {"SizeClipListFont", edSizeClipListFont},
      {"SizeCatFont", edSizeCatFont},
      {"TextSize", edTextSize},
      {"ImageSize", edImageSize},
      {"default_purge", edDefaultPurgeDays},
      {"trash_purge", edTrashPurgeDays},
  };
  QWidget* box = nullptr;
  for (const auto& [name, widget] : boxes) {
    // The names are distinct, so at most one entry matches.
    if (field == QLatin1String(name)) box = widget;
  }
  // For a field with no box here, the message has been shown but the focus stays where it is.
  if (!box) return;
  // A disabled box cannot take the focus; its tick box, which enables it,
  // is the way to it.
  if (!box->isEnabled() && tick_of_.contains(box)) box = tick_of_.value(box);
  for (int page = 0; page < tcPages->count(); ++page) {
    // The page is brought to the front first, so the box is visible when it takes the focus.
    if (tcPages->widget(page)->isAncestorOf(box)) tcPages->setCurrentIndex(page);
  }
  box->setFocus();
}

}  // namespace scrapwell
