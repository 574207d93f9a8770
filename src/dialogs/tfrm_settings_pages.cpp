// The five pages of the Options dialog: the controls, their captions and
// layout. What the controls do is in tfrm_settings.cpp.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>
#include <utility>
#include <variant>

#include "dialogs/tfrm_settings.h"
#include "dialogs/tfrm_settings_controls.h"

namespace scrapwell {
namespace {

// Maximum width, in pixels, of the digit-only boxes. The Advanced page's byte limits get twice
// this (140) because they hold longer numbers.
constexpr int kNumberWidth = 70;

// Every control is given its member's name as its object name, so QObject::findChild can find it
// by that name.
QCheckBox* NewTick(const char* name, const char* caption) {
  auto* tick = new QCheckBox(caption);
  tick->setObjectName(name);
  return tick;
}

QRadioButton* NewRadio(const char* name, const char* caption) {
  auto* radio = new QRadioButton(caption);
  radio->setObjectName(name);
  return radio;
}

QLineEdit* NewText(const char* name) {
  auto* box = new QLineEdit;
  box->setObjectName(name);
  return box;
}

// A plain text box filtered by AcceptDigitsOnly, unlike NumberBox, so it has no arrows and no
// range. Any checking of the number happens elsewhere.
QLineEdit* NewDigits(const char* name) {
  QLineEdit* box = NewText(name);
  AcceptDigitsOnly(*box);
  box->setMaximumWidth(kNumberWidth);
  return box;
}

QPushButton* NewButton(const char* name, const char* caption) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  // In a dialog, a push button with autoDefault becomes the default when it gets focus. Turning
  // that off keeps Return from "clicking" helper buttons such as "...".
  button->setAutoDefault(false);
  return button;
}

HotkeyEdit* NewHotkey(const char* name) {
  auto* box = new HotkeyEdit;
  box->setObjectName(name);
  return box;
}

QComboBox* NewFontList(const char* name) {
  auto* list = new QComboBox;
  list->setObjectName(name);
  // Lists every font family known when the page is built. No item is selected here.
  list->addItems(QFontDatabase::families());
  return list;
}

// A row of widgets (and captions, given as text) from the left, the rest of
// the row empty.
QHBoxLayout* Row(std::initializer_list<std::variant<QWidget*, const char*>> items) {
  auto* row = new QHBoxLayout;
  for (const auto& item : items) {
    // A caption becomes a new QLabel. It is parented when the row layout is installed under a
    // widget.
    if (const auto* caption = std::get_if<const char*>(&item)) {
      row->addWidget(new QLabel(*caption));
    } else {
      row->addWidget(std::get<QWidget*>(item));
    }
  }
  // The trailing stretch takes the spare width, so the items stay packed at the left instead of
  // spreading out.
  row->addStretch();
  return row;
}

// A group box holding `rows` one under the other.
QGroupBox* Group(const char* title, std::initializer_list<std::variant<QWidget*, QLayout*>> rows) {
  auto* group = new QGroupBox(title);
  // Constructing the layout with the group as parent installs it on the group. Widgets added to it
  // are reparented to the group.
  auto* layout = new QVBoxLayout(group);
  for (const auto& row : rows) {
    if (const auto* widget = std::get_if<QWidget*>(&row)) {
      layout->addWidget(*widget);
    } else {
      layout->addLayout(std::get<QLayout*>(row));
    }
  }
  return group;
}

// A page of groups in columns, each column filled from the top.
QWidget* Page(std::initializer_list<std::initializer_list<QGroupBox*>> columns) {
  auto* page = new QWidget;
  auto* layout = new QHBoxLayout(page);
  for (const auto& column : columns) {
    auto* stack = new QVBoxLayout;
    for (QGroupBox* group : column) stack->addWidget(group);
    // The stretch under each column keeps its groups at the top, not spread over the column's
    // height.
    stack->addStretch();
    layout->addLayout(stack);
  }
  return page;
}

}  // namespace

// Each control is created, stored in the member of the same name and named, then placed in its
// group. The groups are then arranged in two columns.
QWidget* TfrmSettings::BuildGeneralPage() {
  // The arrows step from 5 to 50. The text itself is free, so a number outside that range is left
  // for the dialog's OK check.
  edNumClips = new NumberBox(5, 50);
  edNumClips->setObjectName("edNumClips");
  cbPastePicker = NewTick("cbPastePicker", "Display PastePicker Box  with:");
  edPPickerHK = NewHotkey("edPPickerHK");
  cbShowTrash = NewTick("cbShowTrash", "Display Items in Trash Category");
  // A single '&' in a group title marks a mnemonic, so "&&" shows one literal '&'.
  auto* tray = Group("Tray Clip Menu && Paste Picker : ",
                     {Row({"Show", edNumClips, "clips in tray menu and PastePicker."}),
                      Row({cbPastePicker, edPPickerHK}), cbShowTrash});

  // Once laid out, both radios share this group box as parent, so they are mutually exclusive.
  rbDblClickProperties = NewRadio("rbDblClickProperties", "View Properties");
  rbDblClickCopy = NewRadio("rbDblClickCopy", "Copy To Clipboard");
  auto* double_click = Group("Double Click Action : ", {rbDblClickProperties, rbDblClickCopy});

  cbPlayWav = NewTick("cbPlayWav", "Play this wav file when capturing clips :");
  edWavFile = NewText("edWavFile");
  btnWavFile = NewButton("btnWavFile", "...");
  btnWavFile->setAccessibleName("Choose Sound File");
  // Built by hand instead of with Row: the file box gets stretch factor 1 and fills the width,
  // whereas Row would add a trailing stretch.
  auto* wav_row = new QHBoxLayout;
  wav_row->addWidget(edWavFile, 1);
  wav_row->addWidget(btnWavFile);
  auto* sound = Group("Sound Effect : ", {cbPlayWav, wav_row});

  cbLiveSpelling = NewTick("cbLiveSpelling", "Enable Live Spell Checking");
  btnSpellingOptions = NewButton("btnSpellingOptions", "Options...");
  auto* spelling = Group("Spelling : ", {cbLiveSpelling, Row({btnSpellingOptions})});

  cbStartMin = NewTick("cbStartMin", "Start Minimized.");
  // The caption users know, although here it is the desktop session.
  cbWinStart = NewTick("cbWinStart", "Run at Windows Start");
  auto* startup = Group("Startup : ", {cbStartMin, cbWinStart});

  cbCloseButton = NewTick("cbCloseButton", "Minimizes Window.");
  auto* close_button = Group("Close Button : ", {cbCloseButton});

  cbBackup = NewTick("cbBackup", "Create copy on exit.");
  // The arrows step from 1 to 999, and the text can hold other numbers as with edNumClips.
  edNumBaks = new NumberBox(1, 999);
  edNumBaks->setObjectName("edNumBaks");
  auto* backup = Group("Database Backup : ", {cbBackup, Row({"Keep", edNumBaks, "Backups"})});

  cbIgnoreHDROPS = NewTick("cbIgnoreHDROPS", "Ignore Drop Files.");
  auto* drop_files = Group("Drop Files : ", {cbIgnoreHDROPS});

  return Page({{tray, double_click, sound, spelling}, {startup, close_button, backup, drop_files}});
}

QWidget* TfrmSettings::BuildAppearancePage() {
  cboCommentFont = NewFontList("cboCommentFont");
  edCommentSize = NewDigits("edCommentSize");
  cboDefFont = NewFontList("cboDefFont");
  edDefSize = NewDigits("edDefSize");
  cboClipListFont = NewFontList("cboClipListFont");
  edSizeClipListFont = NewDigits("edSizeClipListFont");
  cboCatFont = NewFontList("cboCatFont");
  edSizeCatFont = NewDigits("edSizeCatFont");
  auto* fonts = new QGroupBox("Fonts : ");
  auto* font_grid = new QGridLayout(fonts);
  // One table drives the font grid. Each row puts a caption in column 0, a font list in 1, "Size:
  // " in 2 and a size box in 3.
  const struct {
    const char* caption;
    QComboBox* font;
    QLineEdit* size;
  } font_rows[] = {{"Comments : ", cboCommentFont, edCommentSize},
                   {"Plain Text Clip :", cboDefFont, edDefSize},
                   {"Clip List:", cboClipListFont, edSizeClipListFont},
                   {"Categories:", cboCatFont, edSizeCatFont}};
  int row = 0;
  for (const auto& font_row : font_rows) {
    font_grid->addWidget(new QLabel(font_row.caption), row, 0);
    font_grid->addWidget(font_row.font, row, 1);
    font_grid->addWidget(new QLabel("Size: "), row, 2);
    font_grid->addWidget(font_row.size, row, 3);
    ++row;
  }

  cbLinksEnabled = NewTick("cbLinksEnabled", "Enable URLs in Clip List");
  // The colour list is left empty here; its items are filled in elsewhere.
  cboURLColor = new QComboBox;
  cboURLColor->setObjectName("cboURLColor");
  auto* links = Group("URL Display : ", {cbLinksEnabled, Row({"Active URL Color:", cboURLColor})});

  cbAutoExpand = NewTick("cbAutoExpand", "Auto Expand Selection");
  cbExpandOnStart = NewTick("cbExpandOnStart", "Expand on Startup");
  auto* tree = Group("Category Tree : ", {cbAutoExpand, cbExpandOnStart});

  cbSplashScreen = NewTick("cbSplashScreen", "Enable Splash Screen - Displays Startup Progress.");
  auto* splash = Group("Splash Screen : ",
                       {cbSplashScreen, new QLabel("The larger the database the longer startup "
                                                   "will take.")});

  rbImageScroll = NewRadio("rbImageScroll", "Scroll");
  rbImageScale = NewRadio("rbImageScale", "Scale");
  rbImageStretch = NewRadio("rbImageStretch", "Stretch");
  // All three radios sit in one group, so exactly one image mode can be checked at a time.
  auto* images = Group("Image Clips : ", {Row({rbImageScroll, rbImageScale, rbImageStretch})});

  return Page({{fonts, links, images}, {tree, splash}});
}

QWidget* TfrmSettings::BuildHotkeysPage() {
  cbOpenSW = NewTick("cbOpenSW", "Open Scrapwell:");
  edOpenSWHK = NewHotkey("edOpenSWHK");
  cbPasteNext = NewTick("cbPasteNext", "Next Clip:");
  edPasteNextHK = NewHotkey("edPasteNextHK");
  cbPastePrev = NewTick("cbPastePrev", "Previous Clip:");
  edPastePrevHK = NewHotkey("edPastePrevHK");
  // This page uses a bare grid instead of Page and Group: tick boxes in column 0 and hotkey boxes
  // in column 1.
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const std::pair<QCheckBox*, HotkeyEdit*> rows[] = {
      {cbOpenSW, edOpenSWHK}, {cbPasteNext, edPasteNextHK}, {cbPastePrev, edPastePrevHK}};
  int row = 0;
  for (const auto& [tick, box] : rows) {
    grid->addWidget(tick, row, 0);
    grid->addWidget(box, row, 1);
    ++row;
  }
  // The empty column 2 takes the spare width, so the boxes keep their natural size.
  grid->setColumnStretch(2, 1);
  // After the loop `row` is 3, so this empty row takes the spare height and keeps the three rows
  // at the top.
  grid->setRowStretch(row, 1);
  return page;
}

QWidget* TfrmSettings::BuildInternetPage() {
  rbLaunchExternal = NewRadio("rbLaunchExternal", "Launch Internet Links in External Browser");
  rbLaunchInternal = NewRadio("rbLaunchInternal", "Launch Internet Links in Internal Browser");
  // This is the only group stored in a member and given an object name, so it can be reached as a
  // whole.
  gbURLLaunch = Group("Launching URLs : ", {rbLaunchExternal, rbLaunchInternal});
  gbURLLaunch->setObjectName("gbURLLaunch");

  cbAltIE = NewTick("cbAltIE", "Attempt to get URL from Following Browser:");
  edAltIE = NewText("edAltIE");
  auto* legacy =
      Group("Legacy Browser : ",
            {cbAltIE, edAltIE, new QLabel("Enter the name as it appears in the title bar ...")});

  edEmail = NewText("edEmail");
  edSmtpServer = NewText("edSmtpServer");
  edSmtpUser = NewText("edSmtpUser");
  edSmtpPass = NewText("edSmtpPass");
  // Typed characters are shown masked.
  edSmtpPass->setEchoMode(QLineEdit::Password);
  auto* email = new QGroupBox("Email Settings : ");
  auto* email_grid = new QGridLayout(email);
  const std::pair<const char*, QLineEdit*> email_rows[] = {{"Email Address : ", edEmail},
                                                           {"SMTP Server : ", edSmtpServer},
                                                           {"Username:", edSmtpUser},
                                                           {"Password:", edSmtpPass}};
  int row = 0;
  for (const auto& [caption, box] : email_rows) {
    auto* label = new QLabel(caption);
    // The buddy links each caption to its box, so the label refers to that field.
    label->setBuddy(box);
    email_grid->addWidget(label, row, 0);
    email_grid->addWidget(box, row, 1);
    ++row;
  }
  // An old setting kept as it is: it has nothing left to do, but a value
  // that was stored is not thrown away.
  edDelicious = NewText("edDelicious");
  auto* delicious_label = new QLabel("del.icio.us Username:");
  email_grid->addWidget(delicious_label, row, 0);
  email_grid->addWidget(edDelicious, row, 1);
  // Hidden widgets take no space in the grid. The box still exists and holds its text.
  delicious_label->hide();
  edDelicious->hide();

  btnDeleteWebHistory = NewButton("btnDeleteWebHistory", "Delete Web History");
  btnDeleteEmailHistory = NewButton("btnDeleteEmailHistory", "Delete Email History");
  auto* history = Group("History : ", {Row({btnDeleteWebHistory, btnDeleteEmailHistory})});

  // A single column, unlike the General and Appearance pages.
  return Page({{gbURLLaunch, legacy, email, history}});
}

QWidget* TfrmSettings::BuildAdvancedPage() {
  cbIgnoreText = NewTick("cbIgnoreText", "Ignore text clips larger than :");
  edTextSize = NewDigits("edTextSize");
  // Doubles the NewDigits width, to 140.
  edTextSize->setMaximumWidth(2 * kNumberWidth);
  cbIgnoreImage = NewTick("cbIgnoreImage", "Ignore images larger than :");
  edImageSize = NewDigits("edImageSize");
  edImageSize->setMaximumWidth(2 * kNumberWidth);
  auto* limits = Group("Size Limits : ", {Row({cbIgnoreText, edTextSize, "bytes"}),
                                          Row({cbIgnoreImage, edImageSize, "bytes"})});

  cbDefaultPurge = NewTick("cbDefaultPurge", "Delete clips in default category");
  edDefaultPurgeDays = NewDigits("edDefaultPurgeDays");
  cbTrashPurge = NewTick("cbTrashPurge", "Delete clips from Trash folder");
  edTrashPurgeDays = NewDigits("edTrashPurgeDays");
  auto* purge = Group("Auto Purge : ",
                      {cbDefaultPurge, Row({"which are older than : ", edDefaultPurgeDays, "days"}),
                       cbTrashPurge, Row({"which are older than : ", edTrashPurgeDays, "days"})});

  edDataFolder = NewText("edDataFolder");
  // Typing is refused; the folder text is set only from code.
  edDataFolder->setReadOnly(true);
  btnDataFolder = NewButton("btnDataFolder", "...");
  btnDataFolder->setAccessibleName("Choose Data Location");
  auto* folder_row = new QHBoxLayout;
  folder_row->addWidget(edDataFolder, 1);
  folder_row->addWidget(btnDataFolder);
  auto* data_location = Group("Data Location : ", {folder_row});

  return Page({{limits, purge, data_location}});
}

}  // namespace scrapwell
