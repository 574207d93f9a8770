#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace scrapwell {

class ClipStore;

// One row of RULES, its columns as stored (every one is text).
struct RuleRecord {
  QString name;
  QString field1, op1, val1;
  QString field2, op2, val2;
  QString logic;
  QString folder_name;  // a category id, or empty: the clip is ignored
  QString prompt;       // "1": ask for comments
  QString paste_win;
  QString rep_src;  // search patterns, each ended by a carriage return
  QString rep_new;  // their replacements, the same way
  bool operator==(const RuleRecord&) const = default;
};

// The setting that lists the rule names in the order they are tried.
inline constexpr char kRuleSeqSetting[] = "RuleSeq";

// The names of "RuleSeq", one a line (CR LF, LF or CR), empty lines left out.
QStringList ReadRuleOrder(const ClipStore& store);
// Writes "RuleSeq": each name followed by CR LF.
void WriteRuleOrder(ClipStore& store, const QStringList& names);

// The rule named `name` (exact name, bound as a parameter); nullopt when
// there is no such row or it cannot be read.
std::optional<RuleRecord> ReadRule(const ClipStore& store, const QString& name);

// The rules in the order "RuleSeq" gives, read at once: a listed name with
// no row is passed over, a row not listed is never tried.
std::vector<RuleRecord> ReadRulesInOrder(const ClipStore& store);

// Adds a row holding only `name`. Throws StoreError (a name that exists).
void InsertRuleName(ClipStore& store, const QString& name);
// Writes every column of `rule` into the row named `old_name` (the name too).
// Throws StoreError (the new name belongs to another rule).
void UpdateRule(ClipStore& store, const QString& old_name, const RuleRecord& rule);
// A new rule: its row, with every column, in one transaction.
void InsertRule(ClipStore& store, const RuleRecord& rule);
void DeleteRule(ClipStore& store, const QString& name);

}  // namespace scrapwell
