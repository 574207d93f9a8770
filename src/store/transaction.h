#pragma once

#include "store/clip_store.h"

namespace scrapwell {

// Runs `write` on the statement connection as one transaction: all of it
// lands or none of it does. The write's own error is rethrown.
template <typename Write>
void InTransaction(ClipStore& store, Write write) {
  store.ExecSQL("BEGIN IMMEDIATE;");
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

}  // namespace scrapwell
