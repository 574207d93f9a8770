#include "store/schema.h"

#include "store/clip_store.h"
#include "store/transaction.h"

namespace scrapwell {
namespace {

constexpr SqlText kCreateSettings = "CREATE TABLE IF NOT EXISTS SETTINGS (NAME TEXT,VALUE TEXT);";
constexpr SqlText kCreateCategories =
    "CREATE TABLE IF NOT EXISTS CATEGORIES (ROWID INTEGER PRIMARY KEY,ParentID INT64,CatName "
    "TEXT,PurgeOpts TEXT);";
constexpr SqlText kCreateClipData =
    "CREATE TABLE IF NOT EXISTS CLIPDATA (ROWID INTEGER PRIMARY KEY,CatID INT64,Name TEXT,Size "
    "INTEGER,Date TEXT,Window TEXT,Type TEXT,URL TEXT,BlobFile TEXT,Notes TEXT,HotkeyChars "
    "TEXT,HotkeyAction INTEGER);";
constexpr SqlText kCreateBlobs = "CREATE TABLE IF NOT EXISTS BLOBS (ClipID INT64,ITEM BLOB);";
constexpr SqlText kCreateRules =
    "CREATE TABLE IF NOT EXISTS RULES (Name TEXT,Field1 TEXT,Op1 TEXT,Val1 TEXT,Field2 TEXT,Op2 "
    "TEXT,Val2 TEXT,Logic TEXT,FolderName TEXT,Prompt TEXT,PasteWin TEXT,RepSrc TEXT,RepNew "
    "TEXT,PRIMARY KEY (NAME));";
constexpr SqlText kCreateCats = "CREATE TABLE IF NOT EXISTS CATS (DATA BLOB);";
// Every payload read and delete looks a clip up by ClipID; without this index
// each of them scans the whole BLOBS table, which with a large history makes
// showing one clip read every clip. Other readers of the file ignore it.
constexpr SqlText kCreateBlobsIndex = "CREATE INDEX IF NOT EXISTS BLOBS_CLIPID ON BLOBS (ClipID);";
// Listing, purging and emptying a category select its clips by CatID; with a
// large history a full scan of CLIPDATA for each would dominate.
constexpr SqlText kCreateClipDataIndex =
    "CREATE INDEX IF NOT EXISTS CLIPDATA_CATID ON CLIPDATA (CatID);";
// The clips that have a hotkey are read at every start; only those few rows
// are in this index, so a long history is not scanned for them and a copy
// without a hotkey costs it nothing.
constexpr SqlText kCreateHotkeysIndex =
    "CREATE INDEX IF NOT EXISTS CLIPDATA_HOTKEYS ON CLIPDATA (HotkeyChars) WHERE "
    "HotkeyChars<>'';";

void ConvertCategories(ClipStore& store) {
  store.ExecSQL(
      "CREATE TEMPORARY TABLE CATEGORIES_BAK (RowID INT64,ParentID INT64,CatName TEXT,PurgeOpts "
      "TEXT);");
  store.ExecSQL(
      "INSERT INTO CATEGORIES_BAK SELECT RowID, ParentID, CatName, PurgeOpts FROM CATEGORIES;");
  store.ExecSQL("DROP TABLE CATEGORIES;");
  store.ExecSQL(kCreateCategories);
  store.ExecSQL(
      "INSERT INTO CATEGORIES SELECT RowID, ParentID, CatName, PurgeOpts FROM CATEGORIES_BAK;");
  store.ExecSQL("DROP TABLE CATEGORIES_BAK;");
}

void ConvertClipData(ClipStore& store) {
  store.ExecSQL(
      "CREATE TEMPORARY TABLE CLIPDATA_BAK (ROWID INT64,CatID INT64,Name TEXT,Size INTEGER,Date "
      "TEXT,Window TEXT,Type TEXT,URL TEXT,BlobFile TEXT,Notes TEXT,HotkeyChars TEXT,HotkeyAction "
      "INTEGER);");
  store.ExecSQL("INSERT INTO CLIPDATA_BAK SELECT ROWID, * FROM CLIPDATA;");
  store.ExecSQL("DROP TABLE CLIPDATA;");
  store.ExecSQL(kCreateClipData);
  store.ExecSQL("INSERT INTO CLIPDATA SELECT * FROM CLIPDATA_BAK;");
  store.ExecSQL("DROP TABLE CLIPDATA_BAK;");
}

// The two table conversions drop tables that hold every clip and category
// before re-filling them, so they run as one transaction: an error (or a
// crash) anywhere in between leaves the file exactly as it was, and the next
// start tries again. The temporary tables go with a rollback.
void ConvertOlderLayout(ClipStore& store, SchemaUpgradeProgress* progress) {
  struct WindowCloser {
    SchemaUpgradeProgress* progress;
    ~WindowCloser() {
      if (progress) progress->Close();
    }
  } closer{progress};
  if (progress) {
    progress->Show();
    progress->SetStep("Modifying Categories Table");
  }
  InTransaction(store, [&] {
    ConvertCategories(store);
    if (progress) progress->SetStep("Modifying ClipData Table");
    ConvertClipData(store);
  });
}

}  // namespace

bool HasOlderLayout(const ClipStore& store) {
  // Only the first column's name matters; no row needs to be read.
  const SqlQuery query = store.Query("SELECT * FROM CATEGORIES");
  return query.ColumnName(0).toUpper() != "ROWID";
}

bool HasCurrentSchema(const ClipStore& store) {
  SqlQuery query = store.Query(
      "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name IN "
      "('SETTINGS','CATEGORIES','CLIPDATA','BLOBS','RULES','CATS');");
  if (!query.Next() || query.Int64(0) != 6) return false;
  return !HasOlderLayout(store);
}

void CreateOrUpgradeSchema(ClipStore& store, SchemaUpgradeProgress* progress) {
  store.ExecSQL(kCreateSettings);
  store.ExecSQL(kCreateCategories);
  store.ExecSQL(kCreateClipData);
  if (HasOlderLayout(store)) ConvertOlderLayout(store, progress);
  store.SetSetting("DBVER", "2");
  store.ExecSQL(kCreateBlobs);
  store.ExecSQL(kCreateRules);
  store.ExecSQL(kCreateCats);
  store.ExecSQL(kCreateBlobsIndex);
  store.ExecSQL(kCreateClipDataIndex);
  store.ExecSQL(kCreateHotkeysIndex);
}

}  // namespace scrapwell
