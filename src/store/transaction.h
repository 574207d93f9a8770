#pragma once

#include <exception>
#include <vector>

#include "store/clip_store.h"

namespace scrapwell {

// How a transaction takes its locks: at once on every attached file
// (kImmediate), or only on the files it comes to write (kDeferred), which
// leaves a file it only reads open to other writers meanwhile.
enum class TransactionStart { kImmediate, kDeferred };

// Runs `write` on the statement connection as one transaction: all of it
// lands or none of it does. The write's own error is rethrown.
template <typename Write>
void InTransaction(ClipStore& store, Write write,
                   TransactionStart start = TransactionStart::kImmediate) {
  store.ExecSQL(start == TransactionStart::kImmediate ? SqlText("BEGIN IMMEDIATE;")
                                                      : SqlText("BEGIN;"));
  try {
    write();
    store.ExecSQL("COMMIT;");
  } catch (...) {
    try {
      store.ExecSQL("ROLLBACK;");
    } catch (const StoreError&) {
      // SQLite may have rolled back by itself (a full disk, say); the first
      // error is the one worth showing.
    }
    throw;
  }
}

// Runs `write` on each item in one transaction: one disk sync for the lot
// instead of one per item. A failing item ends the walk and its error lands
// in `failure`; the items written before it stay written, as if each had
// been written on its own. Returns the items that were written (none when
// the commit itself fails).
template <typename Item, typename Write>
std::vector<Item> WriteEachInTransaction(ClipStore& store, const std::vector<Item>& items,
                                         Write write, std::exception_ptr& failure) {
  std::vector<Item> written;
  try {
    InTransaction(store, [&] {
      for (const Item& item : items) {
        try {
          write(item);
        } catch (...) {
          failure = std::current_exception();
          return;
        }
        written.push_back(item);
      }
    });
  } catch (...) {
    failure = std::current_exception();
    written.clear();
  }
  return written;
}

}  // namespace scrapwell
