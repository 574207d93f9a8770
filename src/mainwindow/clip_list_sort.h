#pragma once

#include <QHash>
#include <QString>
#include <vector>

#include "mainwindow/clip_list_model.h"

namespace scrapwell {

// The header sort's text comparison: ASCII letters upper-cased, then code
// values compared one by one (no locale rules). Negative, zero or positive.
int CompareCaptions(const QString& a, const QString& b);

// The new order of `rows` when sorted by `column` (0-6): order[i] is the old
// index of the row that goes to place i. Equal rows keep their order. Sizes
// compare as integers; dates compare by `stored_dates` (clip id to serial),
// and a clip without a readable stored date sorts before every dated one.
std::vector<int> SortedRowOrder(const std::vector<ClipRow>& rows, int column, bool descending,
                                const QHash<qint64, double>& stored_dates);

}  // namespace scrapwell
