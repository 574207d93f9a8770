#include "mainwindow/common/shared_images.h"

#include "mainwindow/common/theme_icon.h"
#include "store/category_tree.h"

namespace scrapwell {

QIcon SharedImage(int index) {
  switch (index) {
    case kDisplayRootIcon:
      return ThemeIcon("user-home");
    case kDefaultCategoryIcon:
      // The default category is shown as an open book.
      return ThemeIcon("accessories-dictionary");
    case kTrashIcon:
      return ThemeIcon("user-trash");
    case kCategoryIcon:
    default:
      return ThemeIcon("folder");
  }
}

}  // namespace scrapwell
