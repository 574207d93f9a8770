#pragma once

#include <QString>
#include <vector>

namespace scrapwell {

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

}  // namespace scrapwell
