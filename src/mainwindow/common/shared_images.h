#pragma once

#include <QIcon>

namespace scrapwell {

// The one image list that the category tree and the clip list share; the
// numbers are the positions the rest of the program stores and compares
// (category tree: 0 a category, 2 the default category, 3 the Trash, 15 the
// display root).
QIcon SharedImage(int index);

}  // namespace scrapwell
