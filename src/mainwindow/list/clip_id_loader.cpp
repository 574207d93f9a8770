/*
 * Lists a category's clip ids from the store in pieces that continue below the oldest id read so
 * far. Start reads the first piece at once and arms a single-shot timer. Each timeout reads and
 * hands on one more piece until a short or failed piece marks the listing complete. ReadRest takes
 * the remainder at once, and Stop or Start cancel pending pieces.
 */
#include "mainwindow/list/clip_id_loader.h"

#include <limits>

#include "store/error_guard.h"

namespace scrapwell {

ClipIdLoader::ClipIdLoader(std::function<const ClipStore*()> store,
                           std::function<void(ClipIdsRead)> pieces_read, QObject* parent)
    : QObject(parent), store_(std::move(store)), pieces_read_(std::move(pieces_read)) {
  next_piece_.setSingleShot(true);
  next_piece_.setInterval(0);
  connect(&next_piece_, &QTimer::timeout, this, Guarded([this] { ReadNextPiece(); }));
}

ClipIdsRead ClipIdLoader::Start(qint64 category_id, bool hotkey_only) {
  next_piece_.stop();
  category_id_ = category_id;
  hotkey_only_ = hotkey_only;
  // The largest id makes the first piece begin at the newest clip.
  before_id_ = std::numeric_limits<qint64>::max();
  complete_ = false;
  ClipIdsRead first = ReadPiece(kFirstPieceIds);
  if (!complete_) next_piece_.start();
  return first;
}

ClipIdsRead ClipIdLoader::ReadRest() {
  next_piece_.stop();
  if (complete_) return {};
  return ReadPiece(-1);  // LIMIT -1: no limit
}

void ClipIdLoader::Stop() {
  next_piece_.stop();
  complete_ = true;
}

ClipIdsRead ClipIdLoader::ReadPiece(int limit) {
  const ClipStore* store = store_ ? store_() : nullptr;
  ClipIdsRead read;
  if (store) read = ReadClipIdsBefore(*store, category_id_, hotkey_only_, before_id_, limit);
  // The last id of a piece is its oldest, so the next piece starts below it. An empty piece leaves
  // the bound unchanged.
  if (!read.ids.empty()) before_id_ = read.ids.back();
  // A short piece is the last; so is a failed one: reading on past an
  // error would leave a gap in the list.
  complete_ = limit < 0 || int(read.ids.size()) < limit || !read.error.isEmpty();
  return read;
}

void ClipIdLoader::ReadNextPiece() {
  if (complete_) return;
  if (hold_ && hold_()) {
    // While held, no piece is read; the check repeats every 50 ms.
    next_piece_.start(50);
    return;
  }
  ClipIdsRead piece = ReadPiece(kPieceIds);
  // The timer is armed before the callback, so a Stop or Start inside the callback still cancels
  // it.
  if (!complete_) next_piece_.start(0);
  if (pieces_read_) pieces_read_(std::move(piece));
}

}  // namespace scrapwell
