/*
 * Tests how the store's schema is created and upgraded. A new file gets six tables and a single
 * version row. A file with the older layout, where categories and clips had no explicit ROWID
 * column, is converted once, keeping ids, references and payloads. The conversion reports its
 * steps through a progress object, and if it is interrupted midway it leaves the file exactly as
 * it was. Raw SQLite calls build the older file and take read-only snapshots, independent of
 * ClipStore. A statement interrupter forces a failure at a chosen statement.
 */
#include "store/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

#include "store/clip_store.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// Records what the conversion window would have shown.
class RecordingProgress : public SchemaUpgradeProgress {
 public:
  // Each callback appends to events, so tests can compare the full order of show, step labels and
  // close.
  void Show() override { events.append("show"); }
  void SetStep(const QString& label) override { events.append(label); }
  void Close() override { events.append("close"); }
  QStringList events;
};

QString ColumnLayout(const ClipStore& store, const QString& table) {
  QStringList columns;
  // PRAGMA arguments cannot be bound; table_xinfo as a table-valued function can.
  SqlQuery query = store.Query("SELECT name, type, pk FROM pragma_table_info(?)", {table});
  while (query.Next()) {
    columns.append(
        QString("%1 %2%3").arg(query.Text(0), query.Text(1), query.Int64(2) ? " pk" : ""));
  }
  return columns.join(",");
}

qint64 CountRows(const ClipStore& store, const QString& setting_name) {
  SqlQuery query = store.Query("SELECT COUNT(*) FROM SETTINGS WHERE NAME=?", {setting_name});
  // COUNT(*) always returns one row, so -1 only shows up if the query returns no row at all.
  return query.Next() ? query.Int64(0) : -1;
}

class SchemaTest : public TempFolderTest {
 protected:
  QString db_path() const { return PathOf("scrapwell.db3"); }
};

TEST_F(SchemaTest, NewFileGetsSixTablesUtf16leAndOneVersionRowAfterManyOpens) {
  // Five opens of the same file: opens after the first must neither show the window nor add tables
  // or version rows.
  for (int start = 0; start < 5; ++start) {
    ClipStore store(db_path());
    RecordingProgress progress;
    CreateOrUpgradeSchema(store, &progress);
    EXPECT_TRUE(progress.events.isEmpty()) << "no conversion window for a new file";
  }
  ClipStore store(db_path());
  SqlQuery encoding = store.Query("PRAGMA encoding");
  ASSERT_TRUE(encoding.Next());
  // The encoding is checked on a separate open, after all the schema calls above.
  EXPECT_EQ(encoding.Text(0), "UTF-16le");

  const std::pair<const char*, const char*> expected[] = {
      {"SETTINGS", "NAME TEXT,VALUE TEXT"},
      {"CATEGORIES", "ROWID INTEGER pk,ParentID INT64,CatName TEXT,PurgeOpts TEXT"},
      {"CLIPDATA",
       "ROWID INTEGER pk,CatID INT64,Name TEXT,Size INTEGER,Date TEXT,Window TEXT,Type TEXT,"
       "URL TEXT,BlobFile TEXT,Notes TEXT,HotkeyChars TEXT,HotkeyAction INTEGER"},
      {"BLOBS", "ClipID INT64,ITEM BLOB"},
      {"RULES",
       "Name TEXT pk,Field1 TEXT,Op1 TEXT,Val1 TEXT,Field2 TEXT,Op2 TEXT,Val2 TEXT,Logic TEXT,"
       "FolderName TEXT,Prompt TEXT,PasteWin TEXT,RepSrc TEXT,RepNew TEXT"},
      {"CATS", "DATA BLOB"},
  };
  for (const auto& [table, layout] : expected) {
    EXPECT_EQ(ColumnLayout(store, table), layout) << table;
  }
  SqlQuery tables = store.Query("SELECT COUNT(*) FROM sqlite_master WHERE type='table'");
  ASSERT_TRUE(tables.Next());
  EXPECT_EQ(tables.Int64(0), 6);
  SqlQuery indexes = store.Query(
      "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type='index' "
      "ORDER BY name)");
  ASSERT_TRUE(indexes.Next());
  // sqlite_autoindex_RULES_1 is the index SQLite makes for RULES's primary key on Name; the other
  // three are created by the schema.
  EXPECT_EQ(indexes.Text(0),
            "BLOBS_CLIPID,CLIPDATA_CATID,CLIPDATA_HOTKEYS,sqlite_autoindex_RULES_1");
  // One row proves that the repeated opens updated DBVER instead of inserting it again.
  EXPECT_EQ(CountRows(store, "DBVER"), 1);
  EXPECT_EQ(store.GetSetting("DBVER"), "2");
}

// The layout before row ids became explicit columns. Ids have gaps so that a
// conversion that renumbered rows would show.
void BuildOlderLayout(const QString& path) {
  sqlite3* db = nullptr;
  // Opening a path that does not exist creates an empty database there.
  ASSERT_EQ(sqlite3_open16(path.utf16(), &db), SQLITE_OK);
  const char* sql = R"sql(
    CREATE TABLE SETTINGS (NAME TEXT,VALUE TEXT);
    CREATE TABLE CATEGORIES (ParentID INT64,CatName TEXT,PurgeOpts TEXT);
    CREATE TABLE CLIPDATA (CatID INT64,Name TEXT,Size INTEGER,Date TEXT,Window TEXT,Type TEXT,
                           URL TEXT,BlobFile TEXT,Notes TEXT,HotkeyChars TEXT,HotkeyAction INTEGER);
    CREATE TABLE BLOBS (ClipID INT64,ITEM BLOB);
    INSERT INTO CATEGORIES VALUES (0,'Trash','D00000');
    INSERT INTO CATEGORIES VALUES (0,'gone','');
    INSERT INTO CATEGORIES VALUES (0,'Work','D00030');
    INSERT INTO CATEGORIES VALUES (3,'Work "sub"','');
    DELETE FROM CATEGORIES WHERE CatName='gone';
    INSERT INTO CLIPDATA VALUES (3,'first',5,'03/04/2011 15:04:05','Editor','Text','',NULL,'it''s','',0);
    INSERT INTO CLIPDATA VALUES (3,'deleted',1,'','','Text','',NULL,'','',0);
    INSERT INTO CLIPDATA VALUES (4,'third',3,'','Browser','RTF','http://x.test/',NULL,'','1A',1);
    INSERT INTO CLIPDATA VALUES (1,'in trash',2,'','','Bitmap','',NULL,'','',0);
    DELETE FROM CLIPDATA WHERE Name='deleted';
    INSERT INTO BLOBS VALUES (1, x'48656c6c6f');
    INSERT INTO BLOBS VALUES (3, x'7b5c727466317d');
    INSERT INTO BLOBS VALUES (4, x'424d00');
  )sql";
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Every clip and category as "id:fields", for comparing before and after.
QStringList Snapshot(const QString& path) {
  sqlite3* db = nullptr;
  // The file is opened read-only, so taking a snapshot cannot change the file it compares.
  sqlite3_open_v2(path.toUtf8(), &db, SQLITE_OPEN_READONLY, nullptr);
  QStringList rows;
  const char* sql =
      "SELECT 'cat', ROWID, ParentID, CatName, PurgeOpts FROM CATEGORIES UNION ALL "
      "SELECT 'clip', c.ROWID, CatID, Name || '|' || Window || '|' || Type || '|' || URL || '|' "
      "|| Notes || '|' || HotkeyChars || '|' || HotkeyAction || '|' || Size, hex(b.ITEM) "
      "FROM CLIPDATA c LEFT JOIN BLOBS b ON b.ClipID = c.ROWID ORDER BY 1, 2";
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    QStringList fields;
    for (int i = 0; i < 5; ++i) {
      fields.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
    }
    rows.append(fields.join(":"));
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

TEST_F(SchemaTest, OlderLayoutIsConvertedOnceKeepingIdsReferencesAndPayloads) {
  BuildOlderLayout(db_path());
  const QStringList before = Snapshot(db_path());
  // Three categories and three clips survive the deletes.
  ASSERT_EQ(before.size(), 6);
  EXPECT_TRUE(before.contains("clip:3:4:third|Browser|RTF|http://x.test/||1A|1|3:7B5C727466317D"));

  {
    ClipStore store(db_path());
    RecordingProgress progress;
    CreateOrUpgradeSchema(store, &progress);
    // The window shows one step per converted table, in this order, and is closed at the end.
    EXPECT_EQ(progress.events, QStringList({"show", "Modifying Categories Table",
                                            "Modifying ClipData Table", "close"}));
    EXPECT_FALSE(HasOlderLayout(store));
    // New rows continue after the highest kept id.
    store.ExecSQL("INSERT INTO CLIPDATA (CatID, Name) VALUES (?,?)", {3, "new"});
    // The highest kept id is 4, so the next id is 5, not 3 or 7.
    EXPECT_EQ(store.LastInsertId(), 5);
    // The extra row is removed so that the snapshot below can be compared with the one taken
    // before.
    store.ExecSQL("DELETE FROM CLIPDATA WHERE ROWID=?", {5});
    EXPECT_EQ(store.LoadClipPayload(4), QByteArray("BM\0", 3));
  }
  EXPECT_EQ(Snapshot(db_path()), before);

  ClipStore again(db_path());
  RecordingProgress second;
  CreateOrUpgradeSchema(again, &second);
  EXPECT_TRUE(second.events.isEmpty()) << "converted a second time";
  EXPECT_EQ(Snapshot(db_path()), before);
}

// Interrupts the statement whose text starts with `prefix` the moment it runs.
struct StatementInterrupter {
  QByteArray prefix;
  bool armed = false;

  void Install(sqlite3* db) {
    // The trace callback runs as each statement starts and arms the interrupter only when that
    // statement's text begins with prefix; any other statement disarms it.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void* stmt, void*) -> int {
          auto* self = static_cast<StatementInterrupter*>(context);
          const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt));
          self->armed = sql && QByteArray(sql).startsWith(self->prefix);
          return 0;
        },
        this);
    // With a period of 1, the progress handler runs every virtual-machine instruction, and
    // returning nonzero while armed stops the statement with SQLITE_INTERRUPT.
    sqlite3_progress_handler(
        db, 1,
        [](void* context) { return static_cast<StatementInterrupter*>(context)->armed ? 1 : 0; },
        this);
  }
  static void Remove(sqlite3* db) {
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
  }
};

TEST_F(SchemaTest, InterruptedConversionLosesNothingAndIsRetriedAtNextOpen) {
  BuildOlderLayout(db_path());
  const QStringList before = Snapshot(db_path());

  // Each of these runs after its table's DROP: without a transaction every
  // clip (or category) would be gone at that point.
  for (const char* failing_statement :
       {"INSERT INTO CLIPDATA SELECT * FROM CLIPDATA_BAK",
        "INSERT INTO CATEGORIES SELECT RowID, ParentID, CatName, PurgeOpts FROM CATEGORIES_BAK"}) {
    SCOPED_TRACE(failing_statement);
    ClipStore store(db_path());
    // Aggregate initialisation sets prefix to the statement to interrupt and leaves armed false.
    StatementInterrupter interrupter{failing_statement};
    interrupter.Install(store.statement_handle());
    RecordingProgress progress;
    try {
      CreateOrUpgradeSchema(store, &progress);
      FAIL() << "conversion was not interrupted";
    } catch (const StoreError& error) {
      // SQLITE_INTERRUPT is code 9, which the message below repeats in its "SQLite Error <code> -
      // " form.
      EXPECT_EQ(error.sqlite_code(), SQLITE_INTERRUPT);
      EXPECT_TRUE(error.message().startsWith("SQLite Error 9 - ")) << error.message().toStdString();
    }
    // Both hooks point at the local interrupter, so they are removed before it goes out of scope.
    StatementInterrupter::Remove(store.statement_handle());
    EXPECT_EQ(progress.events.last(), "close") << "window left open after the failure";
    // The older layout and an identical snapshot show the whole conversion was rolled back, not
    // only the failing table.
    EXPECT_TRUE(HasOlderLayout(store));
    EXPECT_EQ(Snapshot(db_path()), before);
  }

  ClipStore store(db_path());
  // A plain open with no hooks installed now completes the conversion that failed twice.
  CreateOrUpgradeSchema(store, nullptr);
  EXPECT_FALSE(HasOlderLayout(store));
  EXPECT_EQ(Snapshot(db_path()), before);
}

TEST_F(SchemaTest, FileThatIsNotADatabaseIsReportedAndLeftUntouched) {
  const QByteArray not_a_database =
      QByteArray("This is a shopping list, not a database.\n").repeated(200);
  WriteFile(db_path(), not_a_database);
  ClipStore store(db_path());
  try {
    CreateOrUpgradeSchema(store, nullptr);
    FAIL() << "no error for a file that is not a database";
  } catch (const StoreError& error) {
    EXPECT_EQ(error.message(), "SQLite Error 26 - file is not a database");
  }
  // The failed open must not overwrite or truncate the file.
  EXPECT_EQ(ReadFile(db_path()), not_a_database);
}

}  // namespace
}  // namespace scrapwell
