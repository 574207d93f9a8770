/*
 * Builds a test fixture over a temporary folder in which SetUp opens a clip store file, creates
 * its schema, and adds two windows to the fake window system: the program's own main window and an
 * editor window that it puts in front. Services() bundles the session, capture state, fake
 * clipboard, keyboard, windows and hotkey registry into PasteServices, with lambdas that read
 * main_ and flash_target_ when called and collect status texts into statuses_. AddClip stores text
 * as RTF through EditCache, and AddClipWithPayload inserts any payload into the inbox category and
 * then sets the clip's hotkey columns. Services and AddClip both need the store that SetUp opens.
 */
#pragma once

#include <QTextDocument>
#include <memory>

#include "clips/capture_state.h"
#include "clips/clip_session.h"
#include "paste/hotkey_registry.h"
#include "paste/paste_services.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_hotkey_service.h"
#include "platform/fake/fake_keyboard.h"
#include "platform/fake/fake_window_system.h"
#include "richtext/edit_cache.h"
#include "store/clip_records.h"
#include "store/schema.h"
#include "support/temp_folder.h"

namespace scrapwell {

// A clip store, the fake desktop (clipboard, keyboard, windows, hotkeys) and
// the program's hotkey registry, wired as the program wires them.
class PasteFixture : public TempFolderTest {
 protected:
  // The category id that AddClipWithPayload files every clip under.
  static constexpr qint64 kInbox = 1;

  void SetUp() override {
    session_.store = std::make_unique<ClipStore>(PathOf("scrapwell.db3"));
    CreateOrUpgradeSchema(*session_.store, nullptr);
    // Marked as the program's own window; Services reports it as the main window.
    main_ = windows_.Add({0, "Scrapwell", "", "", 0, /*own=*/true});
    editor_ = windows_.Add({0, "notes.txt - Editor"});
    windows_.set_foreground(editor_);
  }

  ClipStore& store() { return *session_.store; }

  // The lambdas capture this, so changing main_ or flash_target_ after Services() is called still
  // changes what the returned services see.
  PasteServices Services() {
    return {session_,
            state_,
            clipboard_,
            keyboard_,
            windows_,
            registry_,
            [this] { return main_; },
            [this] { return flash_target_; },
            [this](const QString& text) { statuses_.append(text); }};
  }

  // A clip as the capture stores it: its text as RTF in one font.
  qint64 AddClip(const QString& text, const QString& type = kClipTypeText,
                 const QString& hotkey = QString(), int action = 0) {
    EditCache cache;
    cache.SetFormattedText(text, "Arial", 10, Qt::black);
    return AddClipWithPayload(cache.StreamOut(), type, hotkey, action);
  }
  qint64 AddClipWithPayload(const QByteArray& payload, const QString& type,
                            const QString& hotkey = QString(), int action = 0) {
    const ClipRecord record{kInbox, "clip", payload.size(), "", "", type, "", ""};
    const qint64 id = InsertClip(store(), record, payload);
    // InsertClip takes no hotkey fields, so a second statement sets them on the new row id.
    store().ExecSQL("UPDATE CLIPDATA SET HotkeyChars=?, HotkeyAction=? WHERE ROWID=?",
                    {hotkey, action, id});
    return id;
  }

  ClipSession session_;
  CaptureState state_;
  FakeClipboard clipboard_;
  FakeKeyboard keyboard_;
  FakeWindowSystem windows_;
  FakeHotkeyService hotkey_service_;
  // Declared after hotkey_service_ because members are built in declaration order, so the service
  // exists when the registry is built from it.
  HotkeyRegistry registry_{hotkey_service_};
  WindowId main_ = 0;
  WindowId editor_ = 0;
  WindowId flash_target_ = 0;
  QStringList statuses_;
};

}  // namespace scrapwell
