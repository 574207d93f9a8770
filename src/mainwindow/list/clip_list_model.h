#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QLocale>
#include <functional>
#include <vector>

#include "store/clip_list_rows.h"
#include "store/clip_properties.h"

namespace scrapwell {

// Columns of the clip list; the last one holds the clip id and is never shown.
enum ClipListColumn {
  kNameColumn = 0,
  kSizeColumn,
  kDateColumn,
  kWindowColumn,
  kTypeColumn,
  kUrlColumn,
  kHotkeyColumn,
  kClipIdColumn,
  kClipListColumnCount
};

// Positions of the row icons in the shared image list.
inline constexpr int kClipIcon = 8;
inline constexpr int kBitmapClipIcon = 9;
inline constexpr int kUrlClipIcon = 10;
inline constexpr int kDropFilesClipIcon = 16;
inline constexpr int kMetafileClipIcon = 17;

// The row icon: a clip with an address shows the address icon whatever its type.
int ClipRowIcon(const ClipRow& row);
// The text of a cell as the list shows it.
QString ClipCellText(const ClipRow& row, int column, const QLocale& locale);

// The rows of the clip list as a table for the list's view. The model holds
// the clip id of every row, in the list's order, and reads the rows
// themselves only as they are shown, a page at a time (through the row
// reader the list hands in), keeping a bounded number of them: a category of
// a million clips is listed as fast, and in as little memory, as one of a
// thousand.
class ClipListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Reads the rows of these clips, in this order (leaving out clips that
  // are gone).
  using RowReader = std::function<std::vector<ClipRow>(const std::vector<qint64>& ids)>;

  explicit ClipListModel(QObject* parent = nullptr);

  void set_row_reader(RowReader reader) { read_rows_ = std::move(reader); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The row's clip, read when it is not at hand. A clip deleted meanwhile by
  // another program reads as a row with only its id.
  ClipRow Row(int row) const;
  qint64 ClipIdAt(int row) const { return ids_[row]; }
  const std::vector<qint64>& clip_ids() const { return ids_; }
  // Every row, read as needed (tests; a small list).
  std::vector<ClipRow> rows() const;
  // Rows `first` to `first + count - 1`, read in one go and not kept: for a
  // pass over every row (an export), which the page cache would only churn.
  // A clip deleted meanwhile reads as a row with only its id.
  std::vector<ClipRow> ReadRows(int first, int count) const;
  // Replaces every row: by ids (read as shown), or by rows read already.
  void SetClipIds(std::vector<qint64> ids);
  void SetRows(std::vector<ClipRow> rows);
  void InsertTopRow(ClipRow row);
  // More rows, by ids (read as shown), after the last.
  void AppendClipIds(const std::vector<qint64>& ids);
  // Removes the rows at `sorted_rows` (ascending, no repeats).
  void RemoveRows(const std::vector<int>& sorted_rows);
  // Puts the rows in `order` (order[i] is the old index of the new row i);
  // selections and the current row follow their clips.
  void Reorder(const std::vector<int>& order);
  // Row of the clip `clip_id`, or -1.
  int RowOfClip(qint64 clip_id) const;
  // The clip's type changed (an edited file list became text): its type
  // cell and icon follow. Nothing happens when the clip has no row.
  void SetClipType(qint64 clip_id, const QString& type);
  // The row of `clip_id` shows the properties just written for it.
  void SetClipProperties(qint64 clip_id, const ClipPropertyValues& values);

  // Colour of cells that hold a web address; invalid when links are off.
  void SetLinkColor(const QColor& color) { link_color_ = color; }
  const QColor& link_color() const { return link_color_; }

  // Rows read at once around one that is not at hand, and the most kept.
  static constexpr int kPageRows = 256;
  static constexpr int kMaxKeptRows = 16 * 1024;

 private:
  // The row's clip as read; reads its page first when it is not at hand.
  // Valid until the next read.
  const ClipRow& RowAt(int row) const;

  std::vector<qint64> ids_;
  mutable QHash<qint64, ClipRow> kept_;
  RowReader read_rows_;
  QLocale locale_;
  QColor link_color_;
  mutable QHash<int, QIcon> icons_;
};

}  // namespace scrapwell
