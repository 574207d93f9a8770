/*
 * Tests the clip Properties dialog against a test store. Each test inserts a clip row, opens
 * TfrmProperties with services that bind the store, the clip id and a callback collecting user
 * messages into messages_, and drives child controls found by object name. Checks cover both what
 * the controls show and what reaches the database file, including that a refused save leaves the
 * file byte for byte unchanged. The hotkey encoding is pinned by cases: the first character picks
 * the modifier (1 CTRL-ALT, 2 SHIFT-ALT, 3 CTRL-SHIFT, 5 CTRL) and the second the key, while
 * F-keys are stored as written.
 */
#include "dialogs/tfrm_properties.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "store/clip_properties.h"
#include "store/clip_records.h"
#include "store/clip_test_store.h"
#include "store/hotkey_text.h"

namespace scrapwell {
namespace {

class PropertiesDialogTest : public ClipStoreTestBase {
 protected:
  // The padded name and date let tests see that the dialog shows them trimmed. The hotkey columns
  // are set by a separate UPDATE after the insert.
  qint64 AddClip(const QString& type, const QString& hotkey = "", int action = 0,
                 const QString& url = "") {
    const qint64 id = InsertClip(
        store(), {kInbox, " clip ", 1234, " 03/04/2011 15:04:05 ", "Editor", type, url, "notes"},
        "payload");
    store().ExecSQL("UPDATE CLIPDATA SET HotkeyChars=?, HotkeyAction=? WHERE ROWID=?;",
                    {hotkey, action, id});
    return id;
  }

  PropertiesServices Services(qint64 clip_id) {
    // User messages are collected, not shown, so each case can compare them.
    return {store(), clip_id, [this](const QString& text) { messages_.push_back(text); }};
  }
  TfrmProperties& Open(qint64 clip_id) {
    // Opening again destroys the previous dialog.
    dialog_ = std::make_unique<TfrmProperties>(Services(clip_id));
    return *dialog_;
  }
  template <typename Widget>
  Widget& Find(const char* name) {
    auto* widget = dialog_->findChild<Widget*>(name);
    // Records a failure naming the missing control.
    if (!widget) ADD_FAILURE() << "no control " << name;
    return *widget;
  }
  QComboBox& SysKeys() { return Find<QComboBox>("cboSysKeys"); }
  QComboBox& HotKey() { return Find<QComboBox>("cboHotKey"); }
  QCheckBox& Assign() { return Find<QCheckBox>("chkHotKey"); }
  QCheckBox& Paste() { return Find<QCheckBox>("chkPaste"); }
  QCheckBox& SendKeys() { return Find<QCheckBox>("chkSendkeys"); }
  void Save() { Find<QPushButton>("btnSave").click(); }
  QByteArray FileBytes() { return ReadFile(store().file_path()); }

  std::unique_ptr<TfrmProperties> dialog_;
  QStringList messages_;
};

// One clip opened, shown, changed (or not) and saved: what the dialog shows,
// what lands in the file and what the caller is told.
TEST_F(PropertiesDialogTest, HotkeyRoundTrips) {
  // The message given when the chosen hotkey belongs to another clip.
  const char* kTaken = "The HotKey you have chosen is already in use, Please re-select.";
  struct Case {
    const char* what;
    const char* type;
    const char* hotkey;
    int action;
    // Shown on opening.
    const char* sys_key;
    const char* key;
    bool key_enabled;
    bool paste;
    // The user's changes, given the clip's id.
    std::function<void(qint64)> change;
    // After "Save": the message shown (empty: none); when something was
    // written, the stored value and action and the list's hotkey text.
    const char* message;
    bool written;
    const char* stored_hotkey;
    int stored_action;
    const char* list_text;
  } cases[] = {
      {"2Q paste, saved unchanged", "Text", "2Q", 1, "SHIFT-ALT", "Q", true, true, nullptr, "",
       true, "2Q", 1, "SHIFT-ALT-Q"},
      {"F7, saved unchanged", "Text", "F7", 0, "F7", "", false, false, nullptr, "", true, "F7", 0,
       "F7-"},
      {"CTRL and 5 chosen", "RTF", "", 0, "", "", false, false,
       [this](qint64) {
         Assign().click();
         SysKeys().setCurrentIndex(SysKeys().findText("CTRL"));
         HotKey().setCurrentIndex(HotKey().findText("5"));
         // Choosing to send keystrokes stores action 2.
         SendKeys().click();
       },
       "", true, "55", 2, "CTRL-5"},
      {"hotkey unchecked", "Text", "1K", 2, "CTRL-ALT", "K", true, false,
       [this](qint64) { Assign().click(); }, "", true, "", 0, ""},
      {"a lone older key shows as CTRL-ALT and saves in the two-character form", "Text", "k", 1,
       "CTRL-ALT", "K", true, true, nullptr, "", true, "1K", 1, "CTRL-ALT-K"},
      {"another clip's hotkey", "Text", "", 0, "", "", false, false,
       [this](qint64) {
         // Another clip already holds "55", so CTRL and 5 collide and the save is refused even
         // though the name changed.
         AddClip("Text", "55", 1);
         Find<QLineEdit>("txtName").setText("renamed");
         Assign().click();
         SysKeys().setCurrentIndex(4);
         HotKey().setCurrentIndex(HotKey().findText("5"));
       },
       kTaken, false, "", 0, ""},
      {"F-key then a modifier without a key", "Text", "F3", 0, "F3", "", false, false,
       [this](qint64) { SysKeys().setCurrentIndex(0); }, "Please choose a key for the Hot Key.",
       false, "F3", 0, ""},
      {"clip deleted while the dialog is open", "Text", "3Z", 1, "CTRL-SHIFT", "Z", true, true,
       [this](qint64 id) {
         // The clip's row goes away under the open dialog, so the save must find nothing to
         // update.
         DeleteClip(store(), id);
         Find<QLineEdit>("txtName").setText("renamed");
       },
       "This clip no longer exists, so nothing was saved.", false, "", 0, ""},
  };
  // Worked cases: "2Q" opens as SHIFT-ALT and Q; "F7" opens with F7 and the key box disabled; a
  // lone "k" is read as CTRL-ALT and K and saved back as "1K".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    messages_.clear();
    const qint64 id = AddClip(c.type, c.hotkey, c.action);
    TfrmProperties& dialog = Open(id);
    // Holds the values sent with PropertiesWritten, so the signal can be compared with written().
    std::optional<ClipPropertyValues> signalled;
    QObject::connect(&dialog, &TfrmProperties::PropertiesWritten,
                     [&](qint64, const ClipPropertyValues& values) { signalled = values; });

    EXPECT_EQ(Assign().isChecked(), QString(c.hotkey) != "");
    EXPECT_EQ(SysKeys().currentText(), c.sys_key);
    EXPECT_EQ(SysKeys().isEnabled(), QString(c.hotkey) != "");
    EXPECT_EQ(HotKey().currentText(), c.key);
    EXPECT_EQ(HotKey().isEnabled(), c.key_enabled);
    EXPECT_EQ(Paste().isChecked(), c.paste);
    // The keystrokes box shows checked only for action 2 with a hotkey set.
    EXPECT_EQ(SendKeys().isChecked(), c.action == 2 && QString(c.hotkey) != "");

    if (c.change) c.change(id);
    // Taken after the case's changes, so a refused save must leave these exact bytes.
    const QByteArray before = FileBytes();
    Save();

    // Messages are joined with "|"; an empty expectation means none was shown.
    EXPECT_EQ(messages_.join("|").toStdString(), c.message);
    if (c.written) {
      ASSERT_TRUE(dialog.written());
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(signalled, dialog.written());
      EXPECT_EQ(Column(id, "HotkeyChars"), c.stored_hotkey);
      EXPECT_EQ(Column(id, "HotkeyAction"), QString::number(c.stored_action));
      EXPECT_EQ(dialog.written()->hotkey_chars, c.stored_hotkey);
      EXPECT_EQ(dialog.written()->hotkey_action, c.stored_action);
      // The list's text for stored chars: "2Q" gives "SHIFT-ALT-Q", "F7" gives "F7-" and "" gives
      // "".
      EXPECT_EQ(HotkeyDisplayText(dialog.written()->hotkey_chars), c.list_text);
      // What the dialog reports equals what a fresh read of the store returns.
      EXPECT_EQ(*dialog.written(), ReadClipProperties(store(), id)->values);
    } else {
      EXPECT_FALSE(dialog.written());
      EXPECT_FALSE(signalled);
      EXPECT_EQ(FileBytes(), before);
    }
  }
}

TEST_F(PropertiesDialogTest, ShowsTheClipAndSavesTheTextsAsTyped) {
  // The URL is padded to show it displayed trimmed and saved trimmed, while the name keeps the
  // spaces the user types.
  const qint64 id = AddClip("Drop Files", "", 0, " http://example.org/ ");
  Open(id);
  EXPECT_EQ(dialog_->windowTitle(), "Properties");
  EXPECT_EQ(Find<QTabWidget>("tc").currentIndex(), 0);
  EXPECT_EQ(Find<QTabWidget>("tc").tabText(1), "Comments");
  EXPECT_EQ(Find<QLineEdit>("txtName").text(), "clip");
  EXPECT_EQ(Find<QLineEdit>("txtURL").text(), "http://example.org/");
  EXPECT_EQ(Find<QLabel>("lblType").text(), "Type : Drop File (Converts to Text if edited)");
  EXPECT_EQ(Find<QLabel>("lblSize").text(), "Size : 1234 (bytes)");
  EXPECT_EQ(Find<QLabel>("lblDate").text(), "03/04/2011 15:04:05");
  EXPECT_EQ(Find<QLabel>("imgType").property("iconIndex"), 3);
  EXPECT_EQ(Find<QPlainTextEdit>("memoNotes").toPlainText(), "notes");
  // With no hotkey, all hotkey controls start disabled.
  EXPECT_FALSE(SysKeys().isEnabled());
  EXPECT_FALSE(HotKey().isEnabled());
  EXPECT_FALSE(Paste().isEnabled());

  Find<QLineEdit>("txtName").setText("  spaced  ");
  Find<QPlainTextEdit>("memoNotes").setPlainText("new\nnotes");
  Save();
  EXPECT_EQ(Column(id, "Name"), "  spaced  ");
  EXPECT_EQ(Column(id, "Notes"), "new\nnotes");
  EXPECT_EQ(Column(id, "URL"), "http://example.org/");
}

TEST_F(PropertiesDialogTest, OnlyTextCanBeTypedAsKeystrokes) {
  // Which clip types may be typed as keystrokes, and each one's icon index.
  const struct {
    const char* type;
    const char* url;
    bool can_type;
    int icon;
  } cases[] = {
      {"Text", "", true, 1},      {"RTF", "http://a/", true, 2}, {"Bitmap", "", false, 0},
      {"Metafile", "", false, 4}, {"Drop Files", "", false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Open(AddClip(c.type, "", 0, c.url));
    EXPECT_EQ(Find<QLabel>("imgType").property("iconIndex"), c.icon);
    // Keystrokes stay disabled until a hotkey is assigned, even for text.
    EXPECT_FALSE(SendKeys().isEnabled());
    Assign().click();
    // Assigning a hotkey starts at CTRL-ALT and A.
    EXPECT_EQ(SysKeys().currentText(), "CTRL-ALT");
    EXPECT_EQ(HotKey().currentText(), "A");
    EXPECT_TRUE(Paste().isEnabled());
    EXPECT_EQ(SendKeys().isEnabled(), c.can_type);
    // The two actions exclude each other.
    Paste().click();
    if (c.can_type) {
      SendKeys().click();
      EXPECT_FALSE(Paste().isChecked());
      Paste().click();
      EXPECT_FALSE(SendKeys().isChecked());
    }
    EXPECT_TRUE(Paste().isChecked());
  }
}

// Runs `drive` on the modal dialog once Edit has shown it; a dialog that
// `drive` left open is closed with a failure, so the test cannot hang.
void WhenShown(std::function<void()> drive) {
  // A zero timer fires once the event loop runs, which is inside Edit's modal loop.
  QTimer::singleShot(0, [drive] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_TRUE(dialog);
    if (QTest::qWaitForWindowActive(dialog)) {
      drive();
    } else {
      ADD_FAILURE() << "the dialog never became active";
    }
    // Rejecting the still-open dialog ends Edit's modal loop, so the test goes on instead of
    // hanging.
    if (QApplication::activeModalWidget() == dialog) {
      ADD_FAILURE() << "the dialog is still open";
      static_cast<QDialog*>(dialog)->reject();
    }
  });
}

// The dialog as a user drives it, by keys only, through its entry point.
TEST_F(PropertiesDialogTest, KeyboardAloneEditsAndSavesOrCancels) {
  const qint64 id = AddClip("Text");
  // Each key goes to whatever has the focus at that moment, as a user's keys would.
  const auto press = [](auto... keys) {
    for (auto key : {keys...}) QTest::keyClick(QApplication::focusWidget(), key);
  };
  WhenShown([&] {
    // Focus starts inside the tab widget "tc".
    EXPECT_EQ(QApplication::focusWidget()->parentWidget()->objectName(), "tc");
    press(Qt::Key_Tab);
    // Ctrl+A selects the whole name, so the typing replaces it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "Renamed");
    press(Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space);                 // chkHotKey
    // Four steps down from the default CTRL-ALT reach CTRL.
    press(Qt::Key_Tab, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down);  // CTRL
    press(Qt::Key_Tab);
    // Typing "5" selects that key, giving the stored "55".
    QTest::keyClicks(QApplication::focusWidget(), "5");
    press(Qt::Key_Tab, Qt::Key_Space);  // chkPaste
    // Ctrl+Tab moves to the Comments tab, and a second press returns to the first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget()->findChild<QTabWidget*>("tc")->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::activeModalWidget()->findChild<QTabWidget*>("tc")->currentIndex(), 0);
    // Return triggers the default button, which saves.
    press(Qt::Key_Return);
  });
  // Edit returns the saved values, or nothing when the dialog was cancelled.
  const std::optional<ClipPropertyValues> saved = TfrmProperties::Edit(Services(id), nullptr);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->name, "Renamed");
  EXPECT_EQ(saved->hotkey_chars, "55");
  // Action 1 is the paste action checked above.
  EXPECT_EQ(saved->hotkey_action, 1);
  EXPECT_EQ(Column(id, "HotkeyChars"), "55");
  EXPECT_EQ(Column(id, "Name"), "Renamed");

  // Esc writes nothing.
  WhenShown([&] {
    // A change is typed into the name, then thrown away by Escape.
    press(Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), " more");
    press(Qt::Key_Escape);
  });
  const QByteArray before = FileBytes();
  // A cancelled edit leaves the file byte for byte unchanged and shows no message.
  EXPECT_FALSE(TfrmProperties::Edit(Services(id), nullptr));
  EXPECT_EQ(FileBytes(), before);
  EXPECT_TRUE(messages_.isEmpty());
}

}  // namespace
}  // namespace scrapwell
