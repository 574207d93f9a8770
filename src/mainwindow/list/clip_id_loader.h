#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "store/clip_list_rows.h"

namespace scrapwell {

class ClipStore;

// Lists a category's clip ids, newest first, in pieces: the first piece at
// once, the rest on the event loop. A window over a category of a million
// clips shows as soon as one over a thousand, and stays answering while the
// rest comes in; whatever needs every row asks for the rest at once
// (ReadRest).
class ClipIdLoader : public QObject {
  Q_OBJECT
 public:
  // Ids in the first piece, and in each later one (a few milliseconds of
  // reading each).
  static constexpr int kFirstPieceIds = 10'000;
  static constexpr int kPieceIds = 100'000;

  // `store` is asked for the store at every read (null: nothing to read).
  // `pieces_read` gets every later piece, in order; each piece's error, if
  // any, is in it.
  ClipIdLoader(std::function<const ClipStore*()> store,
               std::function<void(ClipIdsRead)> pieces_read, QObject* parent = nullptr);

  // Starts listing `category_id` (and forgets any listing under way); the
  // first piece.
  ClipIdsRead Start(qint64 category_id, bool hotkey_only);
  // Everything not read yet, at once; the listing is complete afterwards.
  ClipIdsRead ReadRest();
  bool complete() const { return complete_; }
  // Forgets the listing under way (the list was cleared).
  void Stop();
  // While `hold` says so, later pieces wait (a long operation that lets
  // events run is working on the rows).
  void set_hold(std::function<bool()> hold) { hold_ = std::move(hold); }

 private:
  ClipIdsRead ReadPiece(int limit);
  void ReadNextPiece();

  std::function<const ClipStore*()> store_;
  std::function<void(ClipIdsRead)> pieces_read_;
  std::function<bool()> hold_;
  QTimer next_piece_;
  qint64 category_id_ = 0;
  bool hotkey_only_ = false;
  // The oldest id read so far: the next piece starts below it.
  qint64 before_id_ = 0;
  bool complete_ = true;
};

}  // namespace scrapwell
