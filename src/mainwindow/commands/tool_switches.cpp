#include "mainwindow/commands/tool_switches.h"

#include <QAction>

#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

constexpr int kFlashPastePanel = 1;
constexpr char kFlashPaste[] = "FlashPaste";

}  // namespace

ToolSwitches::ToolSwitches(ToolSwitchesServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.commands.OnTriggered(Command::mnuFlashPaste, this, [this] { mnuFlashPasteClick(); });
  s_.commands.OnTriggered(Command::mnuRulesOn, this, [this] { mnuRulesOnClick(); });
}

void ToolSwitches::LoadFlashPaste() {
  s_.state.flash_paste = s_.session.settings.flash_paste;
  ShowFlashPaste(s_.state.flash_paste);
}

void ToolSwitches::mnuFlashPasteClick() {
  const bool on = !s_.state.flash_paste;
  // Stored at once, so a crash later on does not lose the choice; a
  // read-only store keeps what it has.
  ClipStore* store = s_.session.store.get();
  if (store && !store->read_only()) store->SetSetting(kFlashPaste, on ? "1" : "0");
  s_.state.flash_paste = on;
  s_.session.settings.flash_paste = on;
  // Switching off leaves a note of another kind in the panel standing.
  if (on || s_.panel_text(kFlashPastePanel).contains(kFlashPaste)) {
    ShowFlashPaste(on);
  } else {
    s_.commands.SetChecked(Command::mnuFlashPaste, false);
  }
}

void ToolSwitches::ShowFlashPaste(bool on) {
  s_.commands.SetChecked(Command::mnuFlashPaste, on);
  emit StatusText(kFlashPastePanel, on ? "FlashPaste On" : "FlashPaste Off");
}

void ToolSwitches::mnuRulesOnClick() {
  s_.state.rules_enabled = !s_.state.rules_enabled;
  s_.commands.SetChecked(Command::mnuRulesOn, s_.state.rules_enabled);
}

}  // namespace scrapwell
