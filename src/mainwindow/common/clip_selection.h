#pragma once

#include <QtGlobal>
#include <optional>
#include <vector>

#include "store/clip_list_rows.h"

namespace scrapwell {

// What the other parts may know of the clip list's selection: the list
// implements it, and a part that acts on the selected clips gets this view
// instead of the list itself. It only reads; whatever changes the list goes
// through the list's own slots, connected by the frame.
class ClipSelection {
 public:
  // Row whose clip the commands act on (the focused row when it is selected,
  // else the first selected one); -1 when none is selected.
  virtual int SelectedRow() const = 0;
  // Its clip id; 0 when no row is selected.
  virtual qint64 SelectedClipId() const = 0;
  // Its row as listed (name, type, address ...); nullopt when none.
  virtual std::optional<ClipRow> SelectedClip() const = 0;
  // Every selected row as listed, in list order.
  virtual std::vector<ClipRow> SelectedClips() const = 0;
  // The ids of the selected clips, in list order.
  virtual std::vector<qint64> SelectedClipIds() const = 0;
  // Id of the category chosen in the tree (0 for the display root).
  virtual qint64 CurrentCategoryId() const = 0;

 protected:
  ~ClipSelection() = default;
};

}  // namespace scrapwell
