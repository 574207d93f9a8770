/*
 * Serves the clip list to a table view while holding only the clip ids in list order. Full rows
 * come from the row reader a page at a time into `kept_`, a hash keyed by id, and `data()` turns
 * them into text, icons and link styling through `ClipCellText` and `ClipRowIcon`. Edits to one
 * clip update its kept row, if any, and signal the whole row. Changes to the set of rows or their
 * order go through Qt's begin/end reset, insert, remove or layout calls, so views and persistent
 * indexes stay in step with `ids_`.
 */
#include "mainwindow/list/clip_list_model.h"

#include <QColor>
#include <QFont>
#include <algorithm>

#include "mainwindow/common/shared_images.h"
#include "mainwindow/common/web_address.h"
#include "store/clip_records.h"
#include "store/hotkey_text.h"

namespace scrapwell {
namespace {

// Header captions indexed by column; the clip id column has an empty caption.
const char* const kCaptions[kClipListColumnCount] = {"Name", "Size", "Date",   "Window",
                                                     "Type", "URL",  "Hotkey", ""};

}  // namespace

// The address test comes first, so a bitmap clip with a URL still gets the URL icon; the type is
// compared with surrounding spaces removed, and an unknown type falls back to the plain clip icon.
int ClipRowIcon(const ClipRow& row) {
  if (!row.url.trimmed().isEmpty()) return kUrlClipIcon;
  const QString type = row.type.trimmed();
  if (type == kClipTypeBitmap) return kBitmapClipIcon;
  if (type == kClipTypeDropFiles) return kDropFilesClipIcon;
  if (type == kClipTypeMetafile) return kMetafileClipIcon;
  return kClipIcon;
}

QString ClipCellText(const ClipRow& row, int column, const QLocale& locale) {
  switch (column) {
    case kNameColumn:
      return row.name;
    case kSizeColumn:
      return row.size;
    case kDateColumn: {
      // A date that did not parse shows the stored text as it was read.
      if (!row.date.date.isValid()) return row.unparsed_date;
      // The locale's short formats, looked up once: fetching them is most of
      // the cost of a date cell, and a list shows and exports many.
      struct ShortFormats {
        QLocale locale;
        QString date;
        QString time;
      };
      // One cache per thread, starting with the C locale and an empty date format, so the first
      // call always fills it; it is refetched whenever a different locale is passed in.
      thread_local ShortFormats formats{QLocale::c(), {}, {}};
      if (formats.date.isEmpty() || formats.locale != locale) {
        formats = {locale, locale.dateFormat(QLocale::ShortFormat),
                   locale.timeFormat(QLocale::ShortFormat)};
      }
      // Date and time are joined by a single space, each in the locale's short form.
      return locale.toString(row.date.date, formats.date) + u' ' +
             locale.toString(row.date.time, formats.time);
    }
    case kWindowColumn:
      return row.window;
    case kTypeColumn:
      return row.type;
    case kUrlColumn:
      return row.url;
    case kHotkeyColumn:
      return HotkeyDisplayText(row.hotkey_chars);
    case kClipIdColumn:
      // The id column holds the id in decimal; any column outside the enum yields an empty string
      // below.
      return QString::number(row.id);
    default:
      return {};
  }
}

ClipListModel::ClipListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ClipListModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows.
  return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

// Precondition: `row` lies in 0..rowCount()-1, since `ids_` is indexed unchecked. On a miss it
// reads the page around the row. With 256-row pages and row 1000, first = 1000 - 64 = 936 and last
// = min(size, 1192), so a quarter of the page lies above the row. For row 10, first is clamped to
// 0.
const ClipRow& ClipListModel::RowAt(int row) const {
  const qint64 id = ids_[row];
  auto found = kept_.constFind(id);
  if (found != kept_.constEnd()) return *found;
  // The page the row is in, read in one go: the view asks for its
  // neighbours next.
  if (kept_.size() >= kMaxKeptRows) kept_.clear();
  const int first = std::max(0, row - kPageRows / 4);
  const int last = std::min(static_cast<int>(ids_.size()), first + kPageRows);
  std::vector<qint64> missing;
  missing.reserve(kPageRows);
  for (int at = first; at < last; ++at) {
    // Ids already kept are not read again.
    if (!kept_.contains(ids_[at])) missing.push_back(ids_[at]);
  }
  if (read_rows_) {
    for (ClipRow& read : read_rows_(missing)) {
      // The id is taken before the row is moved into the hash, so the key never comes from a
      // moved-from row.
      const qint64 read_id = read.id;
      kept_.insert(read_id, std::move(read));
    }
  }
  found = kept_.constFind(id);
  if (found != kept_.constEnd()) return *found;
  // Gone from the store since the list was read: an empty row stands in.
  ClipRow gone;
  gone.id = id;
  return *kept_.insert(id, std::move(gone));
}

ClipRow ClipListModel::Row(int row) const { return RowAt(row); }

// Bypasses `kept_`. `last` is clamped to the list, so 10 ids with first 8 and count 5 give ids 8
// and 9. A negative first, a first past the end or a count of 0 or less gives an empty result.
std::vector<ClipRow> ClipListModel::ReadRows(int first, int count) const {
  const int last = std::min(static_cast<int>(ids_.size()), first + count);
  if (first < 0 || first >= last) return {};
  const std::vector<qint64> ids(ids_.begin() + first, ids_.begin() + last);
  std::vector<ClipRow> read = read_rows_ ? read_rows_(ids) : std::vector<ClipRow>();
  if (read.size() == ids.size()) return read;
  // Some clips are gone: the rows read keep the ids' order, so each id
  // takes the next row read when that row is its own.
  std::vector<ClipRow> rows(ids.size());
  // Merges in one pass, relying on the reader keeping the ids' order. With ids [5,6,7] and rows
  // read for [5,7], 5 matches, 6 gets an id-only row, and 7 matches the next row read.
  size_t next = 0;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (next < read.size() && read[next].id == ids[i]) {
      rows[i] = std::move(read[next++]);
    } else {
      rows[i].id = ids[i];
    }
  }
  return rows;
}

std::vector<ClipRow> ClipListModel::rows() const {
  std::vector<ClipRow> all;
  all.reserve(ids_.size());
  // Goes through RowAt, so it fills the page cache as it walks.
  for (int row = 0; row < rowCount(); ++row) all.push_back(RowAt(row));
  return all;
}

int ClipListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kClipListColumnCount;
}

QVariant ClipListModel::data(const QModelIndex& index, int role) const {
  // Rows past the end give no data.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const ClipRow& row = RowAt(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return ClipCellText(row, index.column(), locale_);
    case Qt::DecorationRole: {
      if (index.column() != kNameColumn) return {};
      const int icon = ClipRowIcon(row);
      auto found = icons_.find(icon);
      // Each icon index is fetched from the shared images once and then reused.
      if (found == icons_.end()) found = icons_.insert(icon, SharedImage(icon));
      return *found;
    }
    case Qt::ForegroundRole:
      // Any column whose text is a web address is coloured, but only while a link colour is set.
      if (link_color_.isValid() && IsWebAddress(ClipCellText(row, index.column(), locale_))) {
        return link_color_;
      }
      return {};
    case Qt::FontRole:
      // The same test underlines the cell, so colour and underline always appear together.
      if (link_color_.isValid() && IsWebAddress(ClipCellText(row, index.column(), locale_))) {
        QFont font;
        font.setUnderline(true);
        return font;
      }
      return {};
    default:
      return {};
  }
}

QVariant ClipListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  // Only horizontal captions are given; section numbers outside the columns get nothing.
  if (section < 0 || section >= kClipListColumnCount) return {};
  return QString::fromLatin1(kCaptions[section]);
}

Qt::ItemFlags ClipListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Rows can be selected and dragged but never edited.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
         Qt::ItemNeverHasChildren;
}

void ClipListModel::SetClipIds(std::vector<qint64> ids) {
  beginResetModel();
  ids_ = std::move(ids);
  // Rows kept from the previous list are dropped; the new ones are read as shown.
  kept_.clear();
  endResetModel();
}

void ClipListModel::SetRows(std::vector<ClipRow> rows) {
  beginResetModel();
  ids_.clear();
  ids_.reserve(rows.size());
  kept_.clear();
  for (ClipRow& row : rows) {
    ids_.push_back(row.id);
    // Id read first for the same reason as in RowAt: the row is moved into the hash.
    const qint64 id = row.id;
    kept_.insert(id, std::move(row));
  }
  endResetModel();
}

void ClipListModel::SetClipType(qint64 clip_id, const QString& type) {
  const int row = RowOfClip(clip_id);
  if (row < 0) return;
  // A row not at hand is read with its new type when shown.
  if (auto kept = kept_.find(clip_id); kept != kept_.end()) kept->type = type;
  // The whole row is signalled because both the type cell and the name column's icon depend on the
  // type.
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ClipListModel::SetClipProperties(qint64 clip_id, const ClipPropertyValues& values) {
  const int row = RowOfClip(clip_id);
  if (row < 0) return;
  auto kept = kept_.find(clip_id);
  // A row that is not kept is read fresh when next shown, so only the signal is needed.
  if (kept == kept_.end()) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return;
  }
  ClipRow& shown = *kept;
  // Name, window and URL are stored trimmed, and the hotkey as given; size, date and type stay as
  // they were.
  shown.name = values.name.trimmed();
  shown.window = values.window.trimmed();
  shown.url = values.url.trimmed();
  shown.hotkey_chars = values.hotkey_chars;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ClipListModel::InsertTopRow(ClipRow row) {
  // The new row goes to row 0 and is kept, so showing it needs no read.
  beginInsertRows({}, 0, 0);
  ids_.insert(ids_.begin(), row.id);
  const qint64 id = row.id;
  kept_.insert(id, std::move(row));
  endInsertRows();
}

void ClipListModel::AppendClipIds(const std::vector<qint64>& ids) {
  // An empty list returns early; otherwise the insert range would end before it starts. With 100
  // rows and 3 ids, rows 100 to 102 are announced.
  if (ids.empty()) return;
  const int first = rowCount();
  beginInsertRows({}, first, first + int(ids.size()) - 1);
  ids_.insert(ids_.end(), ids.begin(), ids.end());
  endInsertRows();
}

void ClipListModel::RemoveRows(const std::vector<int>& sorted_rows) {
  if (sorted_rows.empty()) return;
  // Needs ascending rows with no repeats. For [4,5,6], 6 - 4 + 1 = 3 equals the count, so one
  // removal range is used. For [4,6,9], 6 does not equal 3, so the model is reset.
  const bool contiguous =
      sorted_rows.back() - sorted_rows.front() + 1 == static_cast<int>(sorted_rows.size());
  if (contiguous) {
    beginRemoveRows({}, sorted_rows.front(), sorted_rows.back());
    for (int row : sorted_rows) kept_.remove(ids_[row]);
    ids_.erase(ids_.begin() + sorted_rows.front(), ids_.begin() + sorted_rows.back() + 1);
    endRemoveRows();
    return;
  }
  // Scattered rows go in one pass: removing them one by one would move the
  // rest of a large list once per row, in the rows and in the view.
  beginResetModel();
  // Surviving ids, not the row cache `kept_`.
  std::vector<qint64> kept;
  kept.reserve(ids_.size() - sorted_rows.size());
  auto next_removed = sorted_rows.begin();
  for (int i = 0; i < static_cast<int>(ids_.size()); ++i) {
    // Because the rows are ascending, one cursor through them matches each index in a single walk.
    if (next_removed != sorted_rows.end() && *next_removed == i) {
      ++next_removed;
      kept_.remove(ids_[i]);
      continue;
    }
    kept.push_back(ids_[i]);
  }
  ids_ = std::move(kept);
  endResetModel();
}

void ClipListModel::Reorder(const std::vector<int>& order) {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // `order` must be a permutation of every row. For order [2,0,1], new_row_of becomes [1,2,0] and
  // `ids_` becomes [id2,id0,id1]. The kept rows are keyed by id and need no change.
  std::vector<int> new_row_of(order.size());
  std::vector<qint64> sorted;
  sorted.reserve(ids_.size());
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    new_row_of[order[i]] = i;
    sorted.push_back(ids_[order[i]]);
  }
  ids_ = std::move(sorted);
  const QModelIndexList old_indexes = persistentIndexList();
  QModelIndexList new_indexes;
  new_indexes.reserve(old_indexes.size());
  for (const QModelIndex& old_index : old_indexes) {
    // Each selection or current index moves to its clip's new row; the column stays the same.
    new_indexes.append(index(new_row_of[old_index.row()], old_index.column()));
  }
  changePersistentIndexList(old_indexes, new_indexes);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ClipListModel::RowOfClip(qint64 clip_id) const {
  // Linear search returning the first match.
  const auto found = std::find(ids_.begin(), ids_.end(), clip_id);
  return found == ids_.end() ? -1 : static_cast<int>(found - ids_.begin());
}

}  // namespace scrapwell
