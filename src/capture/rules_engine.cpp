/*
 * Decides what a capture rule list says about a clip. Each rule holds two conditions joined by a
 * logic code, and the first rule that matches sets the category, whether the clip is dropped, the
 * comments prompt, the paste window and the replacement lists. EvaluateRulesForCapture starts from
 * the default-category verdict and overlays the outcome. It also wraps the rule's patterns in a
 * function that runs ReplaceAll and reports each problem. FilterTarget reuses the same evaluation
 * to move stored clips.
 */
#include "capture/rules_engine.h"

#include "capture/regex_replace.h"
#include "store/category_statements.h"
#include "store/clip_records.h"

namespace scrapwell {
namespace {

bool IsTrimmed(QChar c) {
  // Code units up to 0x20 cover space and every C0 control; Other_Control also takes DEL and the
  // C1 range, so those are trimmed too.
  return c.unicode() <= 0x20 || c.isSpace() || c.category() == QChar::Other_Control;
}

QString TrimValue(const QString& value) {
  // Two indices close in from both ends: "  ab\t" gives begin 2 and end 4, so "ab"; an all-blank
  // value ends with begin == end and gives "".
  qsizetype begin = 0;
  qsizetype end = value.size();
  while (begin < end && IsTrimmed(value.at(begin))) ++begin;
  while (end > begin && IsTrimmed(value.at(end - 1))) --end;
  return value.mid(begin, end - begin);
}

// Only a to z become capitals: "ä" and "Ä" stay different.
QString AsciiUpper(QString text) {
  for (QChar& c : text) {
    // Subtracts 32: 'q' (0x71) becomes 'Q' (0x51).
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
  }
  return text;
}

// The field code as a number 0 to 7; -1 for anything else.
int FieldNumber(const QString& field) {
  // Only one digit counts: "07", "8" and "" all give -1.
  if (field.size() != 1 || field.at(0) < u'0' || field.at(0) > u'7') return -1;
  return field.at(0).unicode() - u'0';
}

// ConditionHolds calls this only with 0 to 3, so the default case serves field 3.
const QString& Subject(int field, const RuleInput& clip) {
  switch (field) {
    case 0:
      return clip.content;
    case 1:
      return clip.window;
    case 2:
      return clip.url;
    default:
      return clip.name;
  }
}

}  // namespace

bool ConditionHolds(const QString& field, const QString& op, const QString& value,
                    const RuleInput& clip) {
  const int number = FieldNumber(field);
  if (number < 0) return false;
  // Kind fields compare the number itself with type_code; op and value are never read.
  if (number >= 4) return clip.type_code == number;
  const QString subject = AsciiUpper(Subject(number, clip));
  const QString wanted = AsciiUpper(TrimValue(value));
  // An empty wanted value never occurs, so op "0" fails and "1" holds. Op "2" still compares, so
  // an empty value equals an empty subject.
  const bool occurs = !wanted.isEmpty() && subject.contains(wanted);
  if (op == u"0") return occurs;
  if (op == u"1") return !occurs;
  // The subject keeps its surrounding blanks, so a subject " x" does not equal the value "x".
  if (op == u"2") return subject == wanted;
  if (op == u"3") return subject != wanted;
  return false;
}

bool RuleMatches(const RuleRecord& rule, const RuleInput& clip) {
  // Both conditions are evaluated even under logic "0"; neither has side effects.
  const bool first = ConditionHolds(rule.field1, rule.op1, rule.val1, clip);
  const bool second = ConditionHolds(rule.field2, rule.op2, rule.val2, clip);
  if (rule.logic == u"0") return first;
  if (rule.logic == u"1") return first && second;
  if (rule.logic == u"2") return first || second;
  return false;
}

RulesOutcome EvaluateRules(const std::vector<RuleRecord>& rules, const RuleInput& clip) {
  RulesOutcome outcome;
  for (const RuleRecord& rule : rules) {
    if (!RuleMatches(rule, clip)) continue;
    outcome.matched = true;
    outcome.category = rule.folder_name.trimmed();
    // A FolderName that is blank after trimming means the clip is dropped.
    outcome.ignore = outcome.category.isEmpty();
    outcome.ask_for_comments = rule.prompt == u"1";
    outcome.paste_window = rule.paste_win;
    outcome.search_list = rule.rep_src;
    outcome.replace_list = rule.rep_new;
    // The first matching rule ends the search; later rules are never tried.
    break;
  }
  return outcome;
}

std::optional<qint64> RuleCategory(const ClipStore& store, const QString& folder_name) {
  bool number = false;
  // "12" gives 12, while "12a" or "" sets number to false and yields nullopt.
  const qint64 id = folder_name.trimmed().toLongLong(&number);
  if (!number || !CategoryExists(store, id)) return std::nullopt;
  return id;
}

int CaptureTypeCodeOf(const QString& type) {
  if (type == QLatin1String(kClipTypeDropFiles)) return kCaptureFiles;
  if (type == QLatin1String(kClipTypeRtf)) return kCaptureRichText;
  if (type == QLatin1String(kClipTypeBitmap) || type == QLatin1String(kClipTypeMetafile)) {
    return kCapturePicture;
  }
  return kCaptureText;
}

std::optional<qint64> FilterTarget(const ClipStore& store, const std::vector<RuleRecord>& rules,
                                   const RuleInput& clip, qint64 default_category) {
  const RulesOutcome outcome = EvaluateRules(rules, clip);
  if (!outcome.matched || outcome.ignore) return std::nullopt;
  const std::optional<qint64> category = RuleCategory(store, outcome.category);
  // A nullopt category never equals default_category and is returned as nullopt anyway; an equal
  // id also becomes nullopt, so the clip stays.
  if (category == default_category) return std::nullopt;
  return category;
}

RuleVerdict EvaluateRulesForCapture(const RuleServices& services, const RuleInput& clip) {
  // With no default_category callback the default is 0.
  const qint64 default_category = services.default_category ? services.default_category() : 0;
  // A missing rules_enabled callback counts as enabled.
  if (services.rules_enabled && !services.rules_enabled()) {
    return DefaultCategoryVerdict(default_category);
  }
  const RulesOutcome outcome = EvaluateRules(ReadRulesInOrder(services.store), clip);
  RuleVerdict verdict = DefaultCategoryVerdict(default_category);
  if (!outcome.matched) return verdict;
  verdict.ignore = outcome.ignore;
  if (!outcome.ignore) {
    // A category that is not a number or not in the store falls back to the default rather than
    // hiding the clip.
    verdict.category_id = RuleCategory(services.store, outcome.category).value_or(default_category);
  }
  verdict.ask_for_comments = outcome.ask_for_comments;
  verdict.paste_window = outcome.paste_window;
  // A list holding only line ends has no lines, so no replacer is set.
  if (!SplitReplaceList(outcome.search_list).isEmpty()) {
    // The lists and the reporter are copied into the lambda, because `outcome` is local and the
    // function outlives this call.
    verdict.replace = [search = outcome.search_list, replace = outcome.replace_list,
                       report = services.report_problem](const QString& text) {
      ReplaceOutcome replaced = ReplaceAll(text, search, replace);
      if (report) {
        for (const QString& problem : replaced.problems) report(problem);
      }
      return replaced.text;
    };
  }
  return verdict;
}

}  // namespace scrapwell
