/*
 * Registers system-wide hotkeys with a HotkeyService: one per clip that carries a hotkey, and the
 * four hotkeys of the settings. Each hotkey goes under an integer id drawn by name through
 * IdOfName, so FindClipHotkey and IdOf can map an id back to its hotkey later. Clip hotkeys are
 * rebuilt as a whole: the old table is unregistered and the new one is sent in one batch. Settings
 * hotkeys register one at a time, and their ids are kept in global_ids_ until they are freed. The
 * destructor releases both sets, so it needs the service it was given to still exist.
 */
#include "paste/hotkey_registry.h"

#include "platform/hotkey_service.h"
#include "store/clip_hotkeys.h"
#include "store/clip_store.h"
#include "store/hotkey_text.h"

namespace scrapwell {
namespace {

// Ties a settings hotkey to the name its id comes from, the setting that must read "1" to switch
// it on, and the setting that holds its shortcut text.
struct GlobalHotkeySettings {
  GlobalHotkey hotkey;
  const char* name;  // the name its id comes from
  const char* switch_setting;
  const char* shortcut_setting;
};

// SettingsOf searches this table, so a GlobalHotkey value without a row here gets the picker's
// row.
constexpr GlobalHotkeySettings kGlobalHotkeys[] = {
    {GlobalHotkey::kPastePicker, "SCRAPWELLCTRLV", "PastePicker", "PPickerHK"},
    {GlobalHotkey::kNextClip, "HPNextClip", "PasteNext", "PasteNextHK"},
    {GlobalHotkey::kPreviousClip, "HPPrevClip", "PastePrev", "PastePrevHK"},
    {GlobalHotkey::kOpenWindow, "HPOpenSW", "OpenSW", "OpenSWHK"},
};

const GlobalHotkeySettings& SettingsOf(GlobalHotkey hotkey) {
  for (const GlobalHotkeySettings& each : kGlobalHotkeys) {
    if (each.hotkey == hotkey) return each;
  }
  return kGlobalHotkeys[0];
}

// Maps a stored modifier combination to the service's flag bits; kCtrlShift, for example, gives
// kModControl | kModShift. A value outside the six cases gives 0, meaning no modifier.
unsigned ModifierFlags(HotkeyModifiers modifiers) {
  switch (modifiers) {
    case HotkeyModifiers::kCtrlAlt:
      return kModControl | kModAlt;
    case HotkeyModifiers::kShiftAlt:
      return kModShift | kModAlt;
    case HotkeyModifiers::kCtrlShift:
      return kModControl | kModShift;
    case HotkeyModifiers::kAlt:
      return kModAlt;
    case HotkeyModifiers::kCtrl:
      return kModControl;
    case HotkeyModifiers::kShift:
      return kModShift;
  }
  return 0;
}

// The virtual key of a clip hotkey's key character: letters and digits are
// their own (upper-case) codes; a function key is 111 + its number.
int VirtualKeyOf(const HotkeyValue& value) {
  if (value.function_key) return 111 + value.key.toInt();
  // A key text of any length other than one character gives 0, which the caller treats as a hotkey
  // it cannot register.
  if (value.key.size() != 1) return 0;
  // Upper-cased, so 'a' and 'A' both give the code of 'A'.
  const QChar key = value.key[0].toUpper();
  const bool letter = key >= u'A' && key <= u'Z';
  const bool digit = key >= u'0' && key <= u'9';
  return letter || digit ? key.unicode() : 0;
}

}  // namespace

HotkeyRegistry::HotkeyRegistry(HotkeyService& service) : service_(service) {}

HotkeyRegistry::~HotkeyRegistry() {
  UnregisterClipHotkeys();
  UnregisterGlobalHotkeys();
}

// Ids are handed out from next_id_ upward in order of first use and are never removed, so a name
// keeps its id after its hotkey is unregistered.
int HotkeyRegistry::IdOfName(const QString& name) {
  const auto found = ids_.constFind(name);
  if (found != ids_.cend()) return *found;
  const int id = next_id_++;
  ids_.insert(name, id);
  return id;
}

// Only looks up the id and never creates one, so it gives -1 while RegisterGlobal has never run
// for that hotkey.
int HotkeyRegistry::IdOf(GlobalHotkey hotkey) const {
  return ids_.value(QString::fromLatin1(SettingsOf(hotkey).name), -1);
}

QStringList HotkeyRegistry::RegisterClipHotkeys(const ClipStore& store) {
  // Freeing the old table first lets the service accept the same combinations again under their
  // unchanged ids.
  UnregisterClipHotkeys();
  QList<HotkeyService::Registration> registrations;
  QStringList values;  // of each registration
  for (const ClipHotkeyRow& row : ReadClipHotkeys(store)) {
    // Counts table entries rather than successful registrations, so rows whose values cannot be
    // registered also use up kMaxClipHotkeys.
    if (clip_entries_.size() == kMaxClipHotkeys) break;
    const int id = IdOfName(row.hotkey_chars);
    // A stored action of 1 pastes and 2 types; any other number falls back to copy.
    const ClipHotkeyAction action =
        row.action == 1 ? ClipHotkeyAction::kPaste
                        : row.action == 2 ? ClipHotkeyAction::kType : ClipHotkeyAction::kCopy;
    clip_entries_.append({id, row.clip_id, action, row.hotkey_chars});
    // A value no form describes stays in the table and registers nothing.
    const std::optional<HotkeyValue> value = DecodeHotkeyValue(row.hotkey_chars);
    if (!value) continue;
    const int virtual_key = VirtualKeyOf(*value);
    if (virtual_key == 0) continue;
    // Without decoded modifiers the key is registered with no modifier flags.
    registrations.append(
        {id, value->modifiers ? ModifierFlags(*value->modifiers) : 0u, virtual_key});
    // values stays parallel to registrations, so index i of the service's result belongs to the
    // hotkey in values[i].
    values.append(row.hotkey_chars);
  }
  // All at once: hundreds of hotkeys in one exchange with the system.
  const QList<bool> registered = service_.RegisterAll(registrations);
  QStringList refused;
  for (qsizetype i = 0; i < registered.size(); ++i) {
    if (!registered[i]) refused.append(HotkeyDisplayText(values[i]));
  }
  return refused;
}

// Sends an unregister for every id in the table, including entries that were never registered.
void HotkeyRegistry::UnregisterClipHotkeys() {
  for (const ClipHotkeyEntry& entry : clip_entries_) service_.Unregister(entry.id);
  clip_entries_.clear();
}

// Linear scan; when two entries share an id, the first one is returned.
std::optional<ClipHotkeyEntry> HotkeyRegistry::FindClipHotkey(int id) const {
  for (const ClipHotkeyEntry& entry : clip_entries_) {
    if (entry.id == id) return entry;
  }
  return std::nullopt;
}

void HotkeyRegistry::RegisterGlobal(const ClipStore& store, GlobalHotkey hotkey) {
  const GlobalHotkeySettings& settings = SettingsOf(hotkey);
  // The id is drawn before the switch is checked, so IdOf finds it even while this hotkey is
  // switched off.
  const int id = IdOfName(QString::fromLatin1(settings.name));
  if (store.GetSetting(QString::fromLatin1(settings.switch_setting)) != "1") return;
  const ShortcutKey shortcut =
      ParseShortcutText(store.GetSetting(QString::fromLatin1(settings.shortcut_setting)));
  // A shortcut that does not read gives no key, which nothing can press.
  if (shortcut.virtual_key == 0) return;
  // Frees any earlier registration under this id, so running again with a changed shortcut
  // replaces the old combination.
  service_.Unregister(id);
  // The id is recorded only on success and only once, so UnregisterGlobalHotkeys frees each held
  // id once.
  if (service_.Register(id, shortcut.modifiers, shortcut.virtual_key) &&
      !global_ids_.contains(id)) {
    global_ids_.append(id);
  }
}

void HotkeyRegistry::RegisterPastePicker(const ClipStore& store) {
  RegisterGlobal(store, GlobalHotkey::kPastePicker);
}

void HotkeyRegistry::UnregisterPastePicker() {
  const int id = IdOf(GlobalHotkey::kPastePicker);
  // A hotkey with no id was never registered, so there is nothing to free.
  if (id < 0) return;
  service_.Unregister(id);
  global_ids_.removeAll(id);
}

void HotkeyRegistry::RegisterNextPreviousAndOpen(const ClipStore& store) {
  for (const GlobalHotkey hotkey :
       {GlobalHotkey::kNextClip, GlobalHotkey::kPreviousClip, GlobalHotkey::kOpenWindow}) {
    RegisterGlobal(store, hotkey);
  }
}

void HotkeyRegistry::UnregisterGlobalHotkeys() {
  for (const int id : global_ids_) service_.Unregister(id);
  global_ids_.clear();
}

}  // namespace scrapwell
