#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace scrapwell {

class ClipStore;
class HotkeyService;

// What a clip's hotkey does once the clip is on the clipboard.
enum class ClipHotkeyAction { kCopy = 0, kPaste = 1, kType = 2 };

// A registered clip hotkey. The table keeps the clip and action it had when
// it was built: a clip deleted or edited since keeps its entry until the
// next rebuild.
struct ClipHotkeyEntry {
  int id = 0;
  qint64 clip_id = 0;
  ClipHotkeyAction action = ClipHotkeyAction::kCopy;
  QString hotkey_chars;
};

// The four hotkeys of the settings.
enum class GlobalHotkey { kPastePicker, kNextClip, kPreviousClip, kOpenWindow };

// Every system-wide hotkey of the program: the four of the settings and one
// per clip that carries a hotkey (at most kMaxClipHotkeys). Each is
// registered under the id of a name: a clip's under its stored hotkey value
// (two clips with one value would share it; the properties dialog prevents
// that), the four under fixed names.
class HotkeyRegistry {
 public:
  static constexpr int kMaxClipHotkeys = 255;

  explicit HotkeyRegistry(HotkeyService& service);
  ~HotkeyRegistry();
  HotkeyRegistry(const HotkeyRegistry&) = delete;
  HotkeyRegistry& operator=(const HotkeyRegistry&) = delete;

  // Rebuilds the clip table from the store and registers each entry, the
  // first kMaxClipHotkeys rows only. Returns the display texts of the
  // hotkeys that were refused (another program holds the combination), so
  // the user can be told why they do nothing.
  QStringList RegisterClipHotkeys(const ClipStore& store);
  void UnregisterClipHotkeys();
  const QList<ClipHotkeyEntry>& clip_hotkeys() const { return clip_entries_; }
  // The clip entry registered under `id`, if any.
  std::optional<ClipHotkeyEntry> FindClipHotkey(int id) const;

  // Registers the picker's hotkey from "PPickerHK" when "PastePicker" is "1".
  void RegisterPastePicker(const ClipStore& store);
  void UnregisterPastePicker();
  // Registers, in this order, the next-clip, previous-clip and open-window
  // hotkeys whose switches ("PasteNext", "PastePrev", "OpenSW") are "1".
  void RegisterNextPreviousAndOpen(const ClipStore& store);
  // Frees the four hotkeys of the settings (while the settings are edited,
  // and at close).
  void UnregisterGlobalHotkeys();

  int IdOf(GlobalHotkey hotkey) const;

 private:
  // The id of `name`: the same for the same name for the whole run.
  int IdOfName(const QString& name);
  void RegisterGlobal(const ClipStore& store, GlobalHotkey hotkey);

  HotkeyService& service_;
  QHash<QString, int> ids_;
  int next_id_ = 0xC000;
  QList<ClipHotkeyEntry> clip_entries_;
  QList<int> global_ids_;
};

}  // namespace scrapwell
