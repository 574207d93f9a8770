#include "dialogs/tfrm_properties.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/dialog_placement.h"
#include "dialogs/save_cancel_row.h"
#include "store/clip_records.h"
#include "store/error_guard.h"
#include "store/hotkey_text.h"

namespace scrapwell {
namespace {

// cboSysKeys: the six modifier entries in modifier-code order (code n is
// entry n - 1), then the function keys.
constexpr int kModifierEntries = 6;
constexpr int kFunctionKeys = 12;
constexpr int kIconSide = 57;

const char kHotkeyTaken[] = "The HotKey you have chosen is already in use, Please re-select.";
const char kClipGone[] = "This clip no longer exists, so nothing was saved.";
const char kNoKeyChosen[] = "Please choose a key for the Hot Key.";

// The dialog's type icons by index, from the desktop's icon theme with the
// style's own icons where the theme has none.
QIcon TypeIcon(int index) {
  static const struct {
    const char* theme_name;
    QStyle::StandardPixmap fallback;
  } kIcons[] = {
      {"image-x-generic", QStyle::SP_FileIcon},      // 0 Bitmap
      {"text-x-generic", QStyle::SP_FileIcon},       // 1 text
      {"text-html", QStyle::SP_DriveNetIcon},        // 2 text from a web page
      {"folder", QStyle::SP_DirIcon},                // 3 Drop Files
      {"x-office-drawing", QStyle::SP_FileLinkIcon}  // 4 Metafile
  };
  const auto& icon = kIcons[index];
  return QIcon::fromTheme(icon.theme_name, QApplication::style()->standardIcon(icon.fallback));
}

// Position of a key character in cboHotKey ("A"-"Z", then "0"-"9"); -1 for
// any other character. Older files hold lone lower-case letters, which
// register as the same key as the capital.
int HotKeyEntry(QChar key) {
  const QChar c = key.toUpper();
  if (c >= 'A' && c <= 'Z') return c.unicode() - 'A';
  if (c >= '0' && c <= '9') return 26 + c.unicode() - '0';
  return -1;
}

}  // namespace

int TfrmProperties::TypeIconIndex(const QString& type, const QString& url) {
  if (type == QLatin1String(kClipTypeBitmap)) return 0;
  if (type == QLatin1String(kClipTypeDropFiles)) return 3;
  if (type == QLatin1String(kClipTypeMetafile)) return 4;
  return url.isEmpty() ? 1 : 2;
}

std::optional<ClipPropertyValues> TfrmProperties::Edit(const PropertiesServices& services,
                                                       QWidget* parent) {
  TfrmProperties dialog(services, parent);
  PlaceOverOwner(dialog, parent);
  dialog.exec();
  return dialog.written();
}

TfrmProperties::TfrmProperties(const PropertiesServices& services, QWidget* parent)
    : QDialog(parent), services_(services) {
  setObjectName("frmProperties");
  setWindowTitle("Properties");
  // A close box only: no minimise, no maximise, no resizing.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  BuildWidgets();
  LoadClip();
}

// The controls are made in the order Tab visits them: the tabs, the three
// edits, the hotkey controls, the memo, "Save", "Cancel".
void TfrmProperties::BuildWidgets() {
  tc = new QTabWidget(this);
  tc->setObjectName("tc");

  auto* details = new QWidget;
  imgType = new QLabel(details);
  imgType->setObjectName("imgType");
  imgType->setFixedSize(kIconSide, kIconSide);
  imgType->setAlignment(Qt::AlignCenter);
  lblType = new QLabel("Type :", details);
  lblType->setObjectName("lblType");
  lblSize = new QLabel("Size : ", details);
  lblSize->setObjectName("lblSize");
  lblDate = new QLabel("Date :", details);
  lblDate->setObjectName("lblDate");
  auto* labels = new QVBoxLayout;
  labels->addWidget(lblType);
  labels->addWidget(lblSize);
  labels->addWidget(lblDate);
  auto* heading = new QHBoxLayout;
  heading->addWidget(imgType);
  heading->addLayout(labels, 1);

  txtName = new QLineEdit(details);
  txtName->setObjectName("txtName");
  txtWindow = new QLineEdit(details);
  txtWindow->setObjectName("txtWindow");
  txtURL = new QLineEdit(details);
  txtURL->setObjectName("txtURL");
  auto* fields = new QGridLayout;
  const std::pair<const char*, QLineEdit*> rows[] = {
      {"Name :", txtName}, {"Window :", txtWindow}, {"URL :", txtURL}};
  for (int row = 0; row < 3; ++row) {
    auto* label = new QLabel(rows[row].first, details);
    label->setBuddy(rows[row].second);
    fields->addWidget(label, row, 0);
    fields->addWidget(rows[row].second, row, 1);
  }

  auto* hotkey = new QGroupBox("Hot Key : ", details);
  chkHotKey = new QCheckBox("Assign this Hot Key :", hotkey);
  chkHotKey->setObjectName("chkHotKey");
  cboSysKeys = new QComboBox(hotkey);
  cboSysKeys->setObjectName("cboSysKeys");
  for (int code = 1; code <= kModifierEntries; ++code) {
    cboSysKeys->addItem(HotkeyModifierName(static_cast<HotkeyModifiers>(code)));
  }
  for (int n = 1; n <= kFunctionKeys; ++n) cboSysKeys->addItem("F" + QString::number(n));
  cboHotKey = new QComboBox(hotkey);
  cboHotKey->setObjectName("cboHotKey");
  for (char c = 'A'; c <= 'Z'; ++c) cboHotKey->addItem(QString(QChar(c)));
  for (char c = '0'; c <= '9'; ++c) cboHotKey->addItem(QString(QChar(c)));
  chkPaste = new QCheckBox("Paste straight into active application.", hotkey);
  chkPaste->setObjectName("chkPaste");
  chkSendkeys = new QCheckBox("Send text into active application using keyboard events.", hotkey);
  chkSendkeys->setObjectName("chkSendkeys");
  auto* keys = new QHBoxLayout;
  keys->addWidget(chkHotKey);
  keys->addWidget(cboSysKeys);
  keys->addWidget(new QLabel("-", hotkey));
  keys->addWidget(cboHotKey);
  keys->addStretch();
  auto* hotkey_layout = new QVBoxLayout(hotkey);
  hotkey_layout->addLayout(keys);
  hotkey_layout->addWidget(chkPaste);
  hotkey_layout->addWidget(chkSendkeys);

  auto* details_layout = new QVBoxLayout(details);
  details_layout->addLayout(heading);
  details_layout->addLayout(fields);
  details_layout->addWidget(hotkey);
  details_layout->addStretch();
  tc->addTab(details, "Details");

  memoNotes = new QPlainTextEdit;
  memoNotes->setObjectName("memoNotes");
  memoNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab leaves the memo, as in every other control of the dialog; Enter
  // stays in it as a new line.
  memoNotes->setTabChangesFocus(true);
  tc->addTab(memoNotes, "Comments");

  const SaveCancelRow buttons = MakeSaveCancelRow(this);
  btnSave = buttons.save;
  btnCancel = buttons.cancel;

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tc);
  layout->addLayout(buttons.layout);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(chkHotKey, &QCheckBox::toggled, this, &TfrmProperties::HotKeyToggled);
  connect(cboSysKeys, &QComboBox::currentIndexChanged, this, &TfrmProperties::SysKeyChosen);
  // At most one of the two actions: checking one unchecks the other.
  connect(chkPaste, &QCheckBox::toggled, this, [this](bool on) {
    if (on) chkSendkeys->setChecked(false);
  });
  connect(chkSendkeys, &QCheckBox::toggled, this, [this](bool on) {
    if (on) chkPaste->setChecked(false);
  });
  connect(btnSave, &QPushButton::clicked, this, Guarded([this] { SaveClick(); }));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Ctrl+Tab switches to the other tab wherever the focus is, the buttons
  // included.
  for (const QKeySequence& keys_pressed :
       {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
        QKeySequence(Qt::CTRL | Qt::Key_Backtab)}) {
    auto* shortcut = new QShortcut(keys_pressed, this);
    connect(shortcut, &QShortcut::activated, this,
            [this] { tc->setCurrentIndex(1 - tc->currentIndex()); });
  }
}

void TfrmProperties::LoadClip() {
  tc->setCurrentIndex(0);
  ShowHotkey(QString(), 0);
  // A clip deleted before the dialog opened shows nothing; "Save" then says
  // it is gone.
  const std::optional<ClipProperties> clip = ReadClipProperties(services_.store, services_.clip_id);
  if (clip) {
    clip_type_ = clip->type.trimmed();
    const ClipPropertyValues& values = clip->values;
    txtName->setText(values.name.trimmed());
    txtWindow->setText(values.window.trimmed());
    txtURL->setText(values.url.trimmed());
    lblDate->setText(clip->date.trimmed());
    lblType->setText(clip_type_ == QLatin1String(kClipTypeDropFiles)
                         ? QString("Type : Drop File (Converts to Text if edited)")
                         : "Type : " + clip_type_);
    lblSize->setText("Size : " + clip->size.trimmed() + " (bytes)");
    const int icon = TypeIconIndex(clip_type_, values.url.trimmed());
    imgType->setProperty("iconIndex", icon);
    imgType->setPixmap(TypeIcon(icon).pixmap(kIconSide - 9, kIconSide - 9));
    memoNotes->setPlainText(values.notes);
    ShowHotkey(values.hotkey_chars, values.hotkey_action);
  }
  tc->setFocus();
}

void TfrmProperties::ShowHotkey(const QString& hotkey_chars, int action) {
  chkHotKey->setChecked(false);
  HotKeyToggled(false);
  if (hotkey_chars.isEmpty()) return;
  chkHotKey->setChecked(true);  // enables the lists and the actions
  if (const std::optional<HotkeyValue> value = DecodeHotkeyValue(hotkey_chars)) {
    if (value->function_key) {
      cboSysKeys->setCurrentIndex(kModifierEntries + value->key.toInt() - 1);
    } else {
      cboSysKeys->setCurrentIndex(static_cast<int>(*value->modifiers) - 1);
      cboHotKey->setCurrentIndex(HotKeyEntry(value->key[0]));
    }
  } else {
    // A value no form describes shows no keys at all rather than keys that
    // are not the stored ones; "Save" then asks for a choice.
    cboSysKeys->setCurrentIndex(-1);
    cboHotKey->setCurrentIndex(-1);
  }
  chkPaste->setChecked(action == 1);
  chkSendkeys->setChecked(action == 2);
}

bool TfrmProperties::TypeCanBeTyped() const {
  return clip_type_ == QLatin1String(kClipTypeText) || clip_type_ == QLatin1String(kClipTypeRtf);
}

void TfrmProperties::HotKeyToggled(bool checked) {
  cboSysKeys->setEnabled(checked);
  cboHotKey->setEnabled(checked);
  if (checked) {
    cboSysKeys->setCurrentIndex(0);
    cboHotKey->setCurrentIndex(0);
    chkPaste->setEnabled(true);
    // Typing as keystrokes needs text; a picture or a file list has none.
    chkSendkeys->setEnabled(TypeCanBeTyped());
  } else {
    cboSysKeys->setCurrentIndex(-1);
    cboHotKey->setCurrentIndex(-1);
    chkPaste->setChecked(false);
    chkSendkeys->setChecked(false);
    chkPaste->setEnabled(false);
    chkSendkeys->setEnabled(false);
  }
}

void TfrmProperties::SysKeyChosen(int index) {
  if (!chkHotKey->isChecked() || index < 0) return;
  if (index < kModifierEntries) {
    cboHotKey->setEnabled(true);
  } else {
    cboHotKey->setCurrentIndex(-1);
    cboHotKey->setEnabled(false);
  }
}

void TfrmProperties::SaveClick() {
  ClipPropertyValues values;
  values.name = txtName->text();
  values.window = txtWindow->text();
  values.url = txtURL->text();
  values.notes = memoNotes->toPlainText();
  if (chkHotKey->isChecked()) {
    const int entry = cboSysKeys->currentIndex();
    if (entry < kModifierEntries) {
      // A modifier without a key (or nothing chosen at all) is no hotkey.
      if (entry < 0 || cboHotKey->currentIndex() < 0) {
        services_.show_message(kNoKeyChosen);
        return;
      }
      values.hotkey_chars = QString::number(entry + 1) + cboHotKey->currentText().at(0);
    } else {
      values.hotkey_chars = cboSysKeys->currentText();
    }
    values.hotkey_action = chkSendkeys->isChecked() ? 2 : chkPaste->isChecked() ? 1 : 0;
  }
  switch (WriteClipProperties(services_.store, services_.clip_id, values)) {
    case PropertiesWrite::kHotkeyTaken:
      services_.show_message(kHotkeyTaken);
      return;
    case PropertiesWrite::kClipGone:
      services_.show_message(kClipGone);
      reject();
      return;
    case PropertiesWrite::kWritten:
      written_ = values;
      emit PropertiesWritten(services_.clip_id, values);
      accept();
      return;
  }
}

}  // namespace scrapwell
