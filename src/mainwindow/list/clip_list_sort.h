#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace scrapwell {

class ClipStore;

// The orders below are the new order of a list's rows: order[i] is the old
// index of the row that goes to place i. Equal rows keep their order.

// By text, as the header sort compares captions: ASCII letters upper-cased,
// then code values compared one by one (no locale rules).
std::vector<int> OrderByCaption(std::vector<QString> captions, bool descending);
// By size: sizes compare as integers, and one that is not a number counts as 0.
std::vector<int> OrderBySize(const std::vector<QString>& sizes, bool descending);
// By stored date serial; a clip without a readable stored date has the
// lowest value there is, so it sorts before every dated one.
std::vector<int> OrderByDate(const std::vector<double>& dates, bool descending);

// The clips a list holds, as the sort reads their column.
struct ListedClips {
  // Row by row.
  const std::vector<qint64>& ids;
  // Search hits, from any category; else the clips of `category_id` (those
  // with a hotkey alone when `hotkey_only`).
  bool search_results = false;
  qint64 category_id = 0;
  bool hotkey_only = false;
};
// The rows' new order when sorted by `column` (a ClipListColumn). Only the
// sorted column's values are read, in one go, and lined up with the rows: a
// list of any length is sorted without reading every cell. Without a store
// the rows keep their order.
std::vector<int> SortedClipOrder(const ClipStore* store, const ListedClips& listed, int column,
                                 bool descending);

}  // namespace scrapwell
