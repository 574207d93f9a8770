#include "mainwindow/list/clip_command_states.h"

#include <QAction>

#include "mainwindow/common/command_set.h"
#include "store/clip_records.h"

namespace scrapwell {

void FitCommandsToSelection(const CommandSet& commands, const std::optional<ClipRow>& selected,
                            bool browser_available) {
  using C = Command;
  commands.SetEnabled(
      {C::tbProperties, C::tbDelete, C::tbCopy, C::tbSMTP, C::mnuCut, C::mnuDel, C::mnuCopy,
       C::popCopyClip, C::popDeleteClip, C::popItemProperties, C::mnuProp, C::SaveAs1, C::mnuSMTP,
       C::Print1, C::PrintPreview1, C::PrintSelectedClips1, C::mnuProcessRules, C::popViewerSaveAs},
      selected.has_value());
  // Commands that work on text only: a picture leaves them off.
  const bool text = selected && !IsPictureClipType(selected->type);
  commands.SetEnabled({C::MergeClips1, C::popMergeToFile, C::popMergeToClip, C::mnuFindInClip,
                       C::mnuReplace, C::ReformatClip1, C::mnuChangeCase, C::SpellcheckClip1},
                      text);
  commands.SetEnabled({C::mnuViewHTML, C::popViewHTML}, text && browser_available);
  // The toolbar's Reformat follows the shown clip, not an empty selection:
  // only a selected picture turns it off here.
  if (selected) commands[C::tbReformat].setEnabled(text);
}

void FitCommandsToShownRow(const CommandSet& commands, const ClipRow& clip) {
  commands.SetEnabled({Command::mnuLaunchURL, Command::tbLaunch}, !clip.url.isEmpty());
  commands.SetEnabled(
      {Command::tbReformat, Command::MergeClips1, Command::popMergeToClip, Command::popMergeToFile},
      !IsPictureClipType(clip.type));
}

}  // namespace scrapwell
