/*
 * Wires the fake clipboard, window system, registry, browser source and sound to a test clip store
 * and to the main window's caches, flags and settings. Services builds a fresh CaptureServices for
 * each capture, while state_, pending_, settings_, the caches and passed_on_ last for the whole
 * test. Tests can therefore change settings or state between copies and see the effect.
 * CopyAndCapture puts a copy on the clipboard and captures it from the window in front.
 */
#pragma once

#include "capture/browser_poll.h"
#include "clips/capture_state.h"
#include "capture/clip_capture.h"
#include "clips/pending_clips.h"
#include "picture/image_cache.h"
#include "platform/fake/fake_browser_address_source.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_clipboard_monitor.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_sound.h"
#include "platform/fake/fake_window_system.h"
#include "richtext/edit_cache.h"
#include "store/clip_test_store.h"
#include "store/settings.h"
#include "support/image_file.h"

namespace scrapwell {

// A clip store, the fake platform and the main window's buffers and flags,
// wired as the program wires them for a capture.
class CaptureFixture : public ClipStoreTestBase {
 protected:
  void SetUp() override {
    ClipStoreTestBase::SetUp();
    // The editor window starts in front, so a captured clip carries its title unless the test
    // moves the focus.
    editor_ = windows_.Add({0, "notes.txt - Editor", "Editor", "/usr/bin/editor"});
    windows_.set_foreground(editor_);
  }

  CaptureServices Services() {
    // A new struct is built for each call, so a test can set rules or hooks on one copy of it
    // without affecting later captures.
    CaptureServices services{clipboard_, windows_,    registry_,    poll_,  sound_,
                             store(),    edit_cache_, image_cache_, state_, settings_};
    services.default_cat_id = kInbox;
    // This counts each time the capture passes the clipboard change on.
    services.pass_on = [this] { ++passed_on_; };
    // The fixed clock makes stored dates equal moment_.
    services.now = [this] { return moment_; };
    services.pending = &pending_;
    return services;
  }

  // Another program copies; the change is captured as the hook would ask.
  CaptureOutcome CopyAndCapture(const FakeClipboard::Copy& copy) {
    clipboard_.Put(copy);
    CaptureServices services = Services();
    // The capture source is the window in front when the capture is made.
    return CaptureClip(services, {windows_.ForegroundWindow(), false, false});
  }
  CaptureOutcome CopyText(const QString& text) {
    FakeClipboard::Copy copy;
    copy.content.unicode_text = text;
    return CopyAndCapture(copy);
  }

  // A solid picture, encoded as the bytes of a BMP file.
  static QByteArray Bitmap(int width, int height) { return SolidImageFile(width, height, "BMP"); }

  FakeClipboardMonitor monitor_;
  FakeClipboard clipboard_{&monitor_};
  FakeWindowSystem windows_;
  FakeRegistry registry_;
  FakeBrowserAddressSource browser_source_;
  FakeSound sound_;
  // Declared after windows_ and browser_source_, because it takes both when it is constructed.
  BrowserPoll poll_{windows_, &browser_source_, "Microsoft Internet Explorer"};
  EditCache edit_cache_;
  ImageCache image_cache_;
  CaptureState state_;
  PendingClips pending_;
  Settings settings_;
  WindowId editor_ = 0;
  int passed_on_ = 0;
  const QDateTime moment_{QDate(2012, 5, 6), QTime(7, 8, 9)};
};

}  // namespace scrapwell
