#pragma once

#include <memory>

#include "store/clip_store.h"
#include "store/schema.h"
#include "support/temp_folder.h"

namespace scrapwell {

// A fresh clip database file per test, with a few ways to look into it.
class ClipStoreTestBase : public TempFolderTest {
 protected:
  static constexpr qint64 kInbox = 1;
  static constexpr qint64 kTrash = 2;

  void SetUp() override {
    store_ = std::make_unique<ClipStore>(PathOf("scrapwell.db3"));
    CreateOrUpgradeSchema(*store_, nullptr);
  }
  ClipStore& store() { return *store_; }

  // A CLIPDATA column of one clip by name, "<no row>" when there is no clip.
  QString Column(qint64 clip_id, const QString& name) {
    SqlQuery query = store().Query("SELECT * FROM CLIPDATA WHERE ROWID=?", {clip_id});
    return query.Next() ? query.Text(ColumnByName(query, name)) : QString("<no row>");
  }
  qint64 ClipCount() { return Scalar(store().Query("SELECT COUNT(*) FROM CLIPDATA")); }
  qint64 PayloadCount() { return Scalar(store().Query("SELECT COUNT(*) FROM BLOBS")); }

 private:
  static qint64 Scalar(SqlQuery query) { return query.Next() ? query.Int64(0) : -1; }

  std::unique_ptr<ClipStore> store_;
};

}  // namespace scrapwell
