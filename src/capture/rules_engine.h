#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "capture/capture_rules.h"
#include "store/rule_records.h"

namespace scrapwell {

class ClipStore;

// What the first matching rule says; all empty when none matched.
struct RulesOutcome {
  bool matched = false;
  // The rule's FolderName without surrounding white space; empty when the
  // rule drops the clip (`ignore`).
  QString category;
  bool ignore = false;
  bool ask_for_comments = false;
  QString paste_window;
  QString search_list;
  QString replace_list;
};

// One condition of a rule on a clip. Fields "0" to "3" test the clip's text,
// window title, address or name against `value` with operator "0" contains,
// "1" does not contain, "2" is equal to, "3" does not equal; `value` loses
// its surrounding white space and control characters, the subject keeps
// them, and only the ASCII letters of both are compared without case. An
// empty value is in no text. Fields "4" to "7" hold when the clip's kind is
// that number (the operator and value are not looked at). Any other field or
// operator code: false.
bool ConditionHolds(const QString& field, const QString& op, const QString& value,
                    const RuleInput& clip);

// Logic "0": the first condition decides; "1": both must hold; "2": either
// is enough; anything else never matches.
bool RuleMatches(const RuleRecord& rule, const RuleInput& clip);

// Tries `rules` in order; the first that matches decides.
RulesOutcome EvaluateRules(const std::vector<RuleRecord>& rules, const RuleInput& clip);

// What a new clip's capture asks: reads the rules once (in "RuleSeq"
// order) and evaluates them. Nothing is tried while `rules_enabled` is off.
// A matching rule's category that is not a number or names no category
// sends the clip to the default category instead of hiding it. The
// replacement runs the rule's patterns over a text; a pattern left out (it
// does not compile, or it took too long) leaves the text as it was for that
// pattern and is told to `report_problem`.
struct RuleServices {
  const ClipStore& store;
  std::function<bool()> rules_enabled;
  std::function<qint64()> default_category;
  std::function<void(const QString& problem)> report_problem;
};
RuleVerdict EvaluateRulesForCapture(const RuleServices& services, const RuleInput& clip);

// The kind a stored clip's type stands for: "Drop Files" 7, "RTF" 5,
// "Bitmap" and "Metafile" 6, anything else ("Text") 4.
int CaptureTypeCodeOf(const QString& type);

// Where "Filter Selected Clips" moves a stored clip: the category of the
// first rule that matches it (its text is not looked at: conditions on the
// text see an empty one). Nullopt, so the clip stays, when no rule matches,
// when the rule drops clips or names no existing category, or when it names
// `default_category`.
std::optional<qint64> FilterTarget(const ClipStore& store, const std::vector<RuleRecord>& rules,
                                   const RuleInput& clip, qint64 default_category);

// The category a matching rule's FolderName names, when it is a whole number
// of an existing category; nullopt otherwise.
std::optional<qint64> RuleCategory(const ClipStore& store, const QString& folder_name);

}  // namespace scrapwell
