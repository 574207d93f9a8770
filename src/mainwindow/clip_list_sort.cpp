#include "mainwindow/clip_list_sort.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace scrapwell {
namespace {

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c; }

template <typename Key>
std::vector<int> OrderByKey(const std::vector<Key>& keys, bool descending) {
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return descending ? keys[b] < keys[a] : keys[a] < keys[b];
  });
  return order;
}

std::vector<int> OrderByText(const std::vector<QString>& texts, bool descending) {
  std::vector<int> order(texts.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const int result = CompareCaptions(texts[a], texts[b]);
    return descending ? result > 0 : result < 0;
  });
  return order;
}

}  // namespace

int CompareCaptions(const QString& a, const QString& b) {
  const qsizetype length = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < length; ++i) {
    const char16_t ca = UpperAscii(a[i].unicode());
    const char16_t cb = UpperAscii(b[i].unicode());
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::vector<int> SortedRowOrder(const std::vector<ClipRow>& rows, int column, bool descending,
                                const QHash<qint64, double>& stored_dates) {
  switch (column) {
    case kSizeColumn: {
      // A size that is not a number counts as 0.
      std::vector<qint64> sizes;
      sizes.reserve(rows.size());
      for (const ClipRow& row : rows) sizes.push_back(row.size.trimmed().toLongLong());
      return OrderByKey(sizes, descending);
    }
    case kDateColumn: {
      std::vector<double> dates;
      dates.reserve(rows.size());
      for (const ClipRow& row : rows) {
        dates.push_back(stored_dates.value(row.id, std::numeric_limits<double>::lowest()));
      }
      return OrderByKey(dates, descending);
    }
    default: {
      // Name, window, type and address cells share their text with the rows.
      const QLocale locale;
      std::vector<QString> texts;
      texts.reserve(rows.size());
      for (const ClipRow& row : rows) texts.push_back(ClipCellText(row, column, locale));
      return OrderByText(texts, descending);
    }
  }
}

}  // namespace scrapwell
