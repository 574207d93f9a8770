#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>

#include "store/sql_query.h"
#include "store/sql_value.h"
#include "store/store_error.h"

struct sqlite3;

namespace scrapwell {

// The clip database file and the operations every other part of the program
// reads and writes it through.
//
// Two connections to the same file: the statement connection runs all SQL
// texts and reads; the payload connection, opened at its first use, runs only
// the statements that carry blobs (clip payloads and the category-tree
// snapshot) and the clip-row writes that must commit together with a payload.
// Large payloads are reserved as zero-filled blobs and then written
// incrementally, so they never pass through SQL text and are not held twice
// in memory.
//
// A write that goes to the payload connection must not run while the
// statement connection holds a transaction: its lock would make the write
// wait and then fail as busy.
class ClipStore {
 public:
  // Opens (creating when missing) the statement connection on `file_path`. A
  // new file gets UTF-16le text encoding. Throws StoreError when SQLite cannot
  // open the file.
  explicit ClipStore(const QString& file_path);
  // Closes the statement connection first, then the payload connection.
  ~ClipStore();
  ClipStore(const ClipStore&) = delete;
  ClipStore& operator=(const ClipStore&) = delete;

  // Goes over to the database file at `file_path` (a finished copy of this
  // one): the same object then reads and writes that file, so everything
  // that holds this store keeps working. The new file must exist; it is
  // never created. Throws StoreError when it cannot be opened, and then
  // stays on the file it had.
  void Reopen(const QString& file_path);

  const QString& file_path() const { return file_path_; }
  // True when the file cannot be written here: the file or its folder is
  // write-protected, or it lies on a read-only medium. Reads work; every
  // write fails, so a read-only store is only read.
  bool read_only() const { return read_only_; }

  // Runs every statement of `sql` in order, binding `params` to the "?"
  // places of all statements in turn. Rows are discarded. Throws
  // "SQLite Error %d - %s" on the first failure; statements that ran before it
  // stay committed.
  void ExecSQL(SqlText sql, std::initializer_list<SqlValue> params = {});

  // The never-throwing read pattern on the statement connection.
  SqlQuery Query(SqlText sql, std::initializer_list<SqlValue> params = {}) const;

  // Row id of the last INSERT on the statement connection, or of the clip
  // InsertClipWithPayload added, whichever came last.
  qint64 LastInsertId() const;

  // True when a write could commit at once: no other program holds a lock
  // on the file. Does not wait and writes nothing.
  bool WritableNow();

  // Setting value by name; empty when missing or unreadable.
  QString GetSetting(const QString& name) const;
  // Updates the setting's row, or inserts it when there is none. Writes
  // nothing when the lookup cannot even be prepared, or when the store is
  // read-only.
  void SetSetting(const QString& name, const QString& value);

  // Adds a new clip: runs `insert_row` (one INSERT of a CLIPDATA row, with
  // `row_params`) and adds the payload row holding `payload` for the row it
  // inserted, as one transaction on the payload connection. A failure, or the
  // process dying at any point, leaves neither: never a clip row without its
  // payload. Returns the new clip id. Throws StoreError.
  //
  // `search_text`, the clip's plain text (none for a picture), goes into the
  // search index in the same transaction. A failing index write never costs
  // the clip: the index is then marked incomplete and the clip stored.
  qint64 InsertClipWithPayload(SqlText insert_row, std::initializer_list<SqlValue> row_params,
                               const QByteArray& payload,
                               const std::optional<QString>& search_text = std::nullopt);
  // Adds a payload row for `clip_id`, whose CLIPDATA row is already committed,
  // and returns its BLOBS row id. The caller removes any older payload of the
  // clip first. A new clip goes through InsertClipWithPayload instead.
  qint64 StoreClipPayload(const QByteArray& payload, qint64 clip_id);
  // Removes every payload row of `clip_id` and adds one holding `payload`, as
  // one transaction on the payload connection: when any step fails the old
  // payload stays as it was. Returns the new BLOBS row id.
  qint64 ReplaceClipPayload(const QByteArray& payload, qint64 clip_id);
  // The same, and `update_row` (one UPDATE of the clip's CLIPDATA row, with
  // `row_params`) in that transaction: the record never describes a payload
  // other than the stored one. The clip's indexed text is replaced by
  // `search_text` (taken out when none), as InsertClipWithPayload does.
  qint64 ReplaceClipPayload(const QByteArray& payload, qint64 clip_id, SqlText update_row,
                            std::initializer_list<SqlValue> row_params,
                            const std::optional<QString>& search_text = std::nullopt);
  // The clip's payload bytes; empty when the clip has no payload row.
  QByteArray LoadClipPayload(qint64 clip_id);
  // At most the first `max_bytes` of the clip's payload and the payload's
  // whole size, read without the rest: a clip of many megabytes is shown by
  // its beginning. Empty and 0 when the clip has no payload row.
  struct PayloadStart {
    QByteArray bytes;
    qint64 size = 0;
  };
  PayloadStart LoadClipPayloadStart(qint64 clip_id, qint64 max_bytes);

  // Replaces the stored category-tree snapshot (at most one row).
  void SaveCategoryTree(const QByteArray& snapshot);
  // The stored category-tree snapshot, or nullopt when there is none.
  std::optional<QByteArray> LoadCategoryTreeBlob();

  // The search index (search_index.h): attaches `index_path` to both
  // connections, and to the payload connection when it opens later. A file
  // that cannot be used as an index is removed and made anew, once. Returns
  // false, with nothing attached, when even that fails. The index starts out
  // incomplete: whoever fills it says when it holds every clip.
  bool AttachSearchIndex(const QString& index_path);
  // Removes the index file and attaches a new, empty one (a damaged file).
  bool RenewSearchIndex();
  bool search_index_attached() const { return !search_index_path_.isEmpty(); }
  const QString& search_index_path() const { return search_index_path_; }
  // True once the index holds the text of every clip, until a write to it
  // fails.
  bool search_index_complete() const { return search_index_attached() && search_index_complete_; }
  void set_search_index_complete(bool complete) { search_index_complete_ = complete; }
  // How many index writes have failed so far (each leaves a clip unindexed).
  int search_index_failures() const { return search_index_failures_; }

  // Raw handles, for tests that need to provoke SQLite-level failures.
  sqlite3* statement_handle() const { return statement_db_; }
  sqlite3* payload_handle();

  // How often a busy or locked payload step is tried, and the pause between.
  static constexpr int kPayloadTries = 8;
  static constexpr int kPayloadRetryPauseMs = 10;
  // How long a statement waits for another process's lock on the file (a
  // backup, a reader) before it fails; each payload try waits this long too.
  static constexpr int kStatementBusyTimeoutMs = 2000;
  static constexpr int kPayloadBusyTimeoutMs = 250;

 private:
  // Secure delete and the busy timeout on a new statement connection;
  // whether the file is read-only there.
  static bool SetUpStatementConnection(sqlite3* db, const QString& file_path);
  sqlite3* PayloadConnection();
  // Prepares, binds and steps one payload statement to its end, retrying
  // busy/locked results. When `on_row` is given it is called for each row.
  template <typename OnRow>
  void RunPayloadStatement(SqlText sql, std::initializer_list<SqlValue> params, OnRow on_row);
  void RunPayloadStatement(SqlText sql, std::initializer_list<SqlValue> params = {});
  void WriteBlob(qint64 row_id, const QByteArray& bytes);
  // Reserves the payload row of `clip_id` and writes `payload` into it, on the
  // payload connection, inside the caller's savepoint.
  qint64 AddPayloadRow(const QByteArray& payload, qint64 clip_id);
  // Runs `write` inside a savepoint on the payload connection: all of it
  // commits or none of it. Savepoints nest, so a caller's transaction may
  // already be open.
  template <typename Write>
  auto InPayloadSavepoint(Write write);
  // Replaces the clip's indexed text inside the caller's payload savepoint;
  // a failure rolls back only this and marks the index incomplete.
  void WriteSearchText(qint64 clip_id, const std::optional<QString>& search_text);
  void DetachSearchIndex();

  QString file_path_;
  sqlite3* statement_db_ = nullptr;
  sqlite3* payload_db_ = nullptr;
  bool read_only_ = false;
  QString search_index_path_;
  bool search_index_complete_ = false;
  int search_index_failures_ = 0;
};

}  // namespace scrapwell
