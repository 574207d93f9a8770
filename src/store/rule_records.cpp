/*
 * Reads and writes the RULES table and the "RuleSeq" setting that orders it. Rows become
 * RuleRecords by column name. ReadRulesInOrder reads the whole table once into a hash, then walks
 * the names from ReadRuleOrder, so the order comes only from the setting. InsertRule writes a row
 * holding only the name, then fills it through UpdateRule.
 */
#include "store/rule_records.h"

#include <QHash>
#include <QRegularExpression>

#include "store/clip_store.h"
#include "store/sql_query.h"
#include "store/transaction.h"

namespace scrapwell {
namespace {

// Columns by name, so the table's column order does not matter.
RuleRecord RecordFrom(const SqlQuery& query) {
  // Each column is found by its name in the result, so a reordered SELECT list still fills the
  // right member.
  const auto text = [&](const char* column) {
    return query.Text(ColumnByName(query, QString::fromLatin1(column)));
  };
  RuleRecord rule;
  rule.name = text("Name");
  rule.field1 = text("Field1");
  rule.op1 = text("Op1");
  rule.val1 = text("Val1");
  rule.field2 = text("Field2");
  rule.op2 = text("Op2");
  rule.val2 = text("Val2");
  rule.logic = text("Logic");
  rule.folder_name = text("FolderName");
  rule.prompt = text("Prompt");
  rule.paste_win = text("PasteWin");
  rule.rep_src = text("RepSrc");
  rule.rep_new = text("RepNew");
  return rule;
}

}  // namespace

QStringList ReadRuleOrder(const ClipStore& store) {
  // The pattern is static, so it is compiled once. CR LF is tried before a lone LF or CR, so a
  // Windows line end splits once rather than leaving an empty piece between CR and LF.
  static const QRegularExpression kLineBreak("\\r\\n|\\n|\\r");
  return store.GetSetting(kRuleSeqSetting).split(kLineBreak, Qt::SkipEmptyParts);
}

void WriteRuleOrder(ClipStore& store, const QStringList& names) {
  QString text;
  // Every name ends in CR LF, the last one too; an empty list stores an empty setting.
  for (const QString& name : names) text += name + "\r\n";
  store.SetSetting(kRuleSeqSetting, text);
}

std::optional<RuleRecord> ReadRule(const ClipStore& store, const QString& name) {
  SqlQuery query = store.Query(
      "SELECT Name,Field1,Op1,Val1,Field2,Op2,Val2,Logic,FolderName,Prompt,PasteWin,RepSrc,RepNew "
      "FROM RULES WHERE Name=?;",
      {name});
  if (!query.Next()) return std::nullopt;
  return RecordFrom(query);
}

std::vector<RuleRecord> ReadRulesInOrder(const ClipStore& store) {
  // One read of the table: a capture asks for the rules at every copy.
  QHash<QString, RuleRecord> by_name;
  SqlQuery query = store.Query(
      "SELECT Name,Field1,Op1,Val1,Field2,Op2,Val2,Logic,FolderName,Prompt,PasteWin,RepSrc,RepNew "
      "FROM RULES;");
  while (query.Next()) {
    RuleRecord rule = RecordFrom(query);
    by_name.insert(rule.name, std::move(rule));
  }
  std::vector<RuleRecord> rules;
  for (const QString& name : ReadRuleOrder(store)) {
    const auto found = by_name.constFind(name);
    // A name listed twice in "RuleSeq" yields its rule twice.
    if (found != by_name.constEnd()) rules.push_back(*found);
  }
  return rules;
}

void InsertRuleName(ClipStore& store, const QString& name) {
  store.ExecSQL("INSERT INTO RULES (Name) VALUES (?);", {name});
}

void UpdateRule(ClipStore& store, const QString& old_name, const RuleRecord& rule) {
  store.ExecSQL(
      "UPDATE RULES SET Name=?,Field1=?,Op1=?,Val1=?,Field2=?,Op2=?,Val2=?,Logic=?,"
      "FolderName=?,Prompt=?,PasteWin=?,RepSrc=?,RepNew=? WHERE Name=?;",
      {rule.name, rule.field1, rule.op1, rule.val1, rule.field2, rule.op2, rule.val2, rule.logic,
       rule.folder_name, rule.prompt, rule.paste_win, rule.rep_src, rule.rep_new, old_name});
}

void InsertRule(ClipStore& store, const RuleRecord& rule) {
  InTransaction(store, [&] {
    // The row must exist before UpdateRule can find it by rule.name; the transaction makes both
    // steps commit or neither.
    InsertRuleName(store, rule.name);
    UpdateRule(store, rule.name, rule);
  });
}

void DeleteRule(ClipStore& store, const QString& name) {
  store.ExecSQL("DELETE FROM RULES WHERE Name=?;", {name});
}

}  // namespace scrapwell
