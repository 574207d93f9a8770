#pragma once

#include <QIcon>
#include <QPoint>
#include <QRect>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

#include "paste/paste_services.h"
#include "store/recent_clips.h"

namespace scrapwell {

class CaretLocator;
class TfrmCTRLV;

// What the picker works with besides the paste services; everything
// outlives it.
struct PastePickerServices {
  const PasteServices& paste;
  // Asks the program in front where its caret is; null: never asked.
  CaretLocator* caret = nullptr;
  std::function<QPoint()> pointer_position{};
  // The area that panels leave free on the screen at a point.
  std::function<QRect(QPoint)> work_area{};
  // Hides the main window (to the tray when there is one).
  std::function<void()> hide_main_window{};
  // Gives Ctrl+V to the program's own window in front, as the keys would
  // have done without the hotkey.
  std::function<void()> paste_in_own_window{};
  std::function<QIcon(const RecentClip&)> row_icon{};
  // Called with the popup once it is placed, before it is shown; tests
  // drive it from here.
  std::function<void(TfrmCTRLV&)> on_popup{};
};

// The picker hotkey's action: a popup of the newest clips where the user is
// typing; the clip chosen is pasted into the window that was in front. With
// one of the program's own windows in front the hotkey is an ordinary
// Ctrl+V there.
class PastePicker {
 public:
  explicit PastePicker(PastePickerServices services);
  // Closes an open popup. The services may go with the picker (the program
  // ends while the popup is open): the run that opened it then returns
  // without touching them.
  ~PastePicker();
  PastePicker(const PastePicker&) = delete;
  PastePicker& operator=(const PastePicker&) = delete;

  void Run();
  bool open() const { return run_->open; }

  // How long the program in front may take to tell where its caret is.
  static constexpr std::chrono::milliseconds kCaretBudget{150};

 private:
  void PickAndPaste(const std::vector<RecentClip>& clips, WindowId typed_in);

  // What a run shares with the picker; it outlives the picker when the
  // picker goes while its popup is open.
  struct RunState {
    bool open = false;
    bool abandoned = false;
    TfrmCTRLV* popup = nullptr;
  };

  PastePickerServices s_;
  std::shared_ptr<RunState> run_ = std::make_shared<RunState>();
};

}  // namespace scrapwell
