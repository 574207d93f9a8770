#include "mainwindow/list/clip_list_sort.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <numeric>

#include "mainwindow/list/clip_list_model.h"
#include "store/clip_list_rows.h"
#include "store/hotkey_text.h"

namespace scrapwell {
namespace {

template <typename Key>
std::vector<int> OrderByKey(const std::vector<Key>& keys, bool descending) {
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  if (descending) {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[b] < keys[a]; });
  } else {
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  }
  return order;
}

}  // namespace

std::vector<int> OrderByCaption(std::vector<QString> captions, bool descending) {
  // Each caption is upper-cased once, up front; QString's own comparison of
  // code values then does the rest, far faster than folding letters at
  // every one of the sort's comparisons.
  for (QString& caption : captions) {
    const qsizetype length = caption.size();
    const QChar* text = caption.constData();
    qsizetype first_lower = 0;
    while (first_lower < length && !(text[first_lower] >= u'a' && text[first_lower] <= u'z')) {
      ++first_lower;
    }
    if (first_lower == length) continue;  // nothing to fold: no copy
    QChar* folded = caption.data();
    for (qsizetype i = first_lower; i < length; ++i) {
      if (folded[i] >= u'a' && folded[i] <= u'z') folded[i] = QChar(folded[i].unicode() - 0x20);
    }
  }
  return OrderByKey(captions, descending);
}

std::vector<int> OrderBySize(const std::vector<QString>& sizes, bool descending) {
  std::vector<qint64> numbers;
  numbers.reserve(sizes.size());
  for (const QString& size : sizes) numbers.push_back(size.trimmed().toLongLong());
  return OrderByKey(numbers, descending);
}

std::vector<int> OrderByDate(const std::vector<double>& dates, bool descending) {
  return OrderByKey(dates, descending);
}

std::vector<int> SortedClipOrder(const ClipStore* store, const ListedClips& listed, int column,
                                 bool descending) {
  const std::vector<qint64>& ids = listed.ids;
  if (column == kDateColumn) {
    std::vector<double> dates(ids.size(), std::numeric_limits<double>::lowest());
    if (store && !ids.empty()) {
      const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
      const QHash<qint64, double> stored = ReadStoredClipDates(*store, *lowest, *highest);
      for (size_t i = 0; i < ids.size(); ++i) dates[i] = stored.value(ids[i], dates[i]);
    }
    return OrderByDate(dates, descending);
  }
  std::vector<QString> values(ids.size());
  if (store && !ids.empty()) {
    // Search hits come from any category: their column is read by id range.
    const auto [lowest, highest] = std::minmax_element(ids.begin(), ids.end());
    const QHash<qint64, QString> stored =
        listed.search_results
            ? ReadClipColumnBetween(*store, *lowest, *highest, column)
            : ReadClipColumn(*store, listed.category_id, listed.hotkey_only, column);
    for (size_t i = 0; i < ids.size(); ++i) {
      values[i] = stored.value(ids[i]);
      // The hotkey cell shows the keys in words; the sort follows the cell.
      if (column == kHotkeyColumn) values[i] = HotkeyDisplayText(values[i]);
    }
  }
  if (column == kSizeColumn) return OrderBySize(values, descending);
  return OrderByCaption(std::move(values), descending);
}

}  // namespace scrapwell
