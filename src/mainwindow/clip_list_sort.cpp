#include "mainwindow/clip_list_sort.h"

#include <algorithm>
#include <numeric>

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

}  // namespace scrapwell
