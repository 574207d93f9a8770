#pragma once

#include <QObject>
#include <functional>

#include "paste/hotkey_registry.h"
#include "paste/paste_services.h"

namespace scrapwell {

class HotkeyService;

// The clip list as the next/previous-clip hotkeys walk it.
struct ClipCycling {
  // The first selected row, -1 when none.
  std::function<int()> first_selected_row;
  std::function<int()> row_count;
  std::function<qint64(int row)> clip_id_of_row;
  // Deselects row `from` and selects row `to`.
  std::function<void(int from, int to)> move_selection;
};

// Acts on every hotkey press: the open-window, previous-clip, next-clip and
// picker hotkeys, then the clips' own. A clip's hotkey puts the clip on the
// clipboard and, by its action, pastes it (Ctrl+V) or types its text into
// the window in front (or the FlashPaste target).
//
// One press is handled at a time: a press that comes while a paste is still
// being sent is dropped, never mixed into it.
class HotkeyDispatcher : public QObject {
  Q_OBJECT

 public:
  HotkeyDispatcher(PasteServices services, HotkeyService& hotkey_service, ClipCycling cycling,
                   QObject* parent = nullptr);

  // While off (the options are being edited), presses are left alone.
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // The press of the hotkey registered under `id`.
  void Dispatch(int id);

 signals:
  void ShowMainWindowRequested();
  void PastePickerRequested();

 private:
  void CycleClip(int step);
  void RunClipAction(const ClipHotkeyEntry& entry);

  PasteServices s_;
  ClipCycling cycling_;
  bool enabled_ = true;
  bool busy_ = false;
};

}  // namespace scrapwell
