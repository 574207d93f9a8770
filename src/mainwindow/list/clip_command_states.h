#pragma once

#include <optional>

#include "store/clip_list_rows.h"

namespace scrapwell {

class CommandSet;

// Which commands fit the clip list's selection: everything that acts on a
// clip is on while one is selected, the text tools only for a text clip,
// "View as HTML" only where there is a web browser tab.
// `selected`: the selected row's clip, nullopt when none is selected.
void FitCommandsToSelection(const CommandSet& commands, const std::optional<ClipRow>& selected,
                            bool browser_available);

// The commands that follow the clip shown from `clip`'s row: "Launch URL"
// for a clip with an address, Reformat and Merge for text.
void FitCommandsToShownRow(const CommandSet& commands, const ClipRow& clip);

}  // namespace scrapwell
