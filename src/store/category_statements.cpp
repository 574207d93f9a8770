/*
 * Thin wrappers that run one or a few SQL statements on CATEGORIES, CLIPDATA and BLOBS through the
 * store's ExecSQL and Query, with every id bound as a parameter. Reads return an empty or default
 * value when no row matches. The two deletions wrap their statements in InTransaction and remove
 * BLOBS rows before the CLIPDATA rows they point at. No function keeps state between calls.
 */
#include "store/category_statements.h"

#include "store/clip_store.h"
#include "store/purge_option.h"
#include "store/transaction.h"

namespace scrapwell {

qint64 CreateCategory(ClipStore& store, qint64 parent_id, const QString& name) {
  store.ExecSQL("INSERT INTO CATEGORIES (PARENTID, CATNAME, PURGEOPTS) VALUES(?,?,?);",
                {parent_id, name, kNeverPurge});
  // This reads the rowid of the insert just run, so nothing else may insert through the store
  // between these two lines.
  return store.LastInsertId();
}

bool CategoryExists(const ClipStore& store, qint64 category_id) {
  // Existence means only that a row comes back; the selected ROWID is never read.
  SqlQuery query = store.Query("SELECT ROWID FROM CATEGORIES WHERE ROWID=?", {category_id});
  return query.Next();
}

bool RenameCategory(ClipStore& store, qint64 category_id, const QString& name) {
  // The check comes first because an UPDATE on a missing id runs without error and changes
  // nothing, which would leave the return value meaningless.
  if (!CategoryExists(store, category_id)) return false;
  store.ExecSQL("UPDATE CATEGORIES SET CATNAME=? WHERE ROWID=?;", {name, category_id});
  return true;
}

QString CategoryName(const ClipStore& store, qint64 category_id) {
  SqlQuery query = store.Query("SELECT CATNAME FROM CATEGORIES WHERE ROWID=?", {category_id});
  return query.Next() ? query.Text(0) : QString();
}

void MoveCategory(ClipStore& store, qint64 category_id, qint64 new_parent_id) {
  store.ExecSQL("UPDATE CATEGORIES SET ParentID=? WHERE ROWID=?", {new_parent_id, category_id});
}

QString ReadPurgeOption(const ClipStore& store, qint64 category_id) {
  SqlQuery query = store.Query("SELECT PURGEOPTS FROM CATEGORIES WHERE ROWID=?", {category_id});
  // An unknown or deleted category reads as never purging, not as empty text.
  if (!query.Next()) return kNeverPurge;
  return query.Text(ColumnByName(query, "PURGEOPTS"));
}

void WritePurgeOption(ClipStore& store, qint64 category_id, QChar kind_letter,
                      const QString& number) {
  store.ExecSQL("UPDATE CATEGORIES SET PURGEOPTS=? WHERE ROWID=?",
                {FormatPurgeOption(kind_letter, number), category_id});
}

void DeleteCategoryClips(ClipStore& store, qint64 category_id) {
  // One transaction: payloads go before their records, and a failure leaves
  // the category as it was rather than with records whose payloads are gone.
  InTransaction(store, [&] {
    store.ExecSQL(
        "DELETE FROM BLOBS WHERE ClipID IN (SELECT ROWID FROM CLIPDATA WHERE CATID=?);"
        "DELETE FROM CLIPDATA WHERE CatID=?;",
        {category_id, category_id});
  });
}

// This runs one COUNT query per id and sums the results. An id without clips adds 0, and an empty
// list gives 0. A repeated id is counted each time, so ids {4,4} with 3 clips give 6.
qint64 CountClipsIn(const ClipStore& store, const std::vector<qint64>& category_ids) {
  qint64 count = 0;
  for (qint64 id : category_ids) {
    SqlQuery query = store.Query("SELECT COUNT(*) FROM CLIPDATA WHERE CatID=?", {id});
    if (query.Next()) count += query.Int64(0);
  }
  return count;
}

void DeleteCategoriesWithClips(ClipStore& store, const std::vector<qint64>& category_ids) {
  InTransaction(store, [&] {
    // Each id's blobs, clips and category row go in that order, all inside the single transaction.
    for (qint64 id : category_ids) {
      store.ExecSQL(
          "DELETE FROM BLOBS WHERE ClipID IN (SELECT ROWID FROM CLIPDATA WHERE CATID=?);"
          "DELETE FROM CLIPDATA WHERE CatID=?;"
          "DELETE FROM CATEGORIES WHERE ROWID=?;",
          {id, id, id});
    }
  });
}

}  // namespace scrapwell
