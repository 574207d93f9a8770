#pragma once

#include <QString>

namespace scrapwell {

class ClipStore;

// What the user sees while an older database is converted. The store has no
// widgets of its own; the application hands in a window that implements this.
class SchemaUpgradeProgress {
 public:
  virtual ~SchemaUpgradeProgress() = default;
  virtual void Show() = 0;
  // Shows `label` at once and lets waiting window messages run.
  virtual void SetStep(const QString& label) = 0;
  virtual void Close() = 0;
};

// Creates the six tables when missing and converts the older layout (in which
// CATEGORIES and CLIPDATA had only implicit row ids) to explicit ROWID
// columns, keeping every id. Records the schema version "DBVER" = "2".
// `progress` may be null. Throws StoreError when a statement fails; a failed
// conversion is rolled back completely, so no clip or category is lost.
void CreateOrUpgradeSchema(ClipStore& store, SchemaUpgradeProgress* progress);

// True when the file still has the older layout (first column of CATEGORIES
// is not ROWID).
bool HasOlderLayout(const ClipStore& store);

// True when the file holds every table of the current layout, so that it can
// be used without being written (a read-only store).
bool HasCurrentSchema(const ClipStore& store);

}  // namespace scrapwell
