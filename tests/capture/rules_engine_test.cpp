/*
 * Tests capture rules. ConditionHolds checks one field, operator and value against a RuleInput.
 * RuleMatches joins a rule's two conditions by its logic code. EvaluateRulesForCapture tries the
 * rules in the stored order and returns a verdict: a category, an ignore flag, and possibly a
 * replace function built from the matching rule's lists. The fixture creates Inbox and Work
 * categories in a test store. It hands the evaluator callbacks for the on/off switch, the default
 * category and problem reports, and they read the fixture's fields at call time. Rule storage
 * (insert, update, read, delete, order) is checked last.
 */
#include "capture/rules_engine.h"

#include <gtest/gtest.h>

#include "store/category_statements.h"
#include "store/clip_test_store.h"
#include "store/rule_records.h"

namespace scrapwell {
namespace {

// The URL is fixed, and the name is the first 20 characters of the content, so URL and name
// conditions have known subjects.
RuleInput Clip(const QString& content, const QString& window = "", int type = kCaptureText) {
  RuleInput clip;
  clip.content = content;
  clip.window = window;
  clip.type_code = type;
  clip.name = content.left(20);
  clip.url = "https://example.com/Page";
  return clip;
}

// The cases test field "1" against the window title, "2" against the URL and "3" against the name.
// With "notepad", operator "2" rejects "Notepad " and operator "3" accepts it.
TEST(RuleConditionTest, FieldsOperatorsAndValues) {
  struct Case {
    const char* field;
    const char* op;
    const char* value;
    RuleInput clip;
    bool holds;
  };
  const Case cases[] = {
      // Only ASCII letters are compared without case; the value is trimmed.
      {"0", "0", "  HELLO \t", Clip("say hello there"), true},
      {"0", "0", "ä", Clip("KÄSE"), false},
      {"0", "0", "Ä", Clip("KÄSE"), true},
      {"1", "0", "notepad", Clip("x", "My Notepad - file"), true},
      {"1", "2", "notepad", Clip("x", "NotePad"), true},
      {"1", "2", "notepad", Clip("x", "Notepad "), false},  // the subject is not trimmed
      {"1", "3", "notepad", Clip("x", "Notepad "), true},
      {"2", "0", "example.COM", Clip("x"), true},
      {"3", "1", "zzz", Clip("abc"), true},
      // An empty value (or only spaces) occurs nowhere.
      {"0", "0", "   ", Clip("anything"), false},
      {"0", "1", "   ", Clip("anything"), true},
      {"0", "2", "", Clip(""), true},
      // The kind fields ignore operator and value.
      {"4", "-", "", Clip("t", "", kCaptureText), true},
      {"5", "0", "whatever", Clip("t", "", kCaptureRichText), true},
      {"6", "-", "", Clip("", "", kCapturePicture), true},
      {"6", "-", "", Clip("t", "", kCaptureText), false},
      {"7", "-", "", Clip("a.txt", "", kCaptureFiles), true},
      // Unknown codes never hold.
      {"8", "0", "a", Clip("a"), false},
      {"-", "0", "a", Clip("a"), false},
      {"", "0", "a", Clip("a"), false},
      {"0", "4", "a", Clip("a"), false},
      {"0", "-", "a", Clip("a"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConditionHolds(c.field, c.op, c.value, c.clip), c.holds)
        << c.field << " " << c.op << " '" << c.value << "' on " << c.clip.content.toStdString()
        << " / " << c.clip.window.toStdString();
  }
}

// The second condition, "name does not contain 'Image 1'", fails for "Image 100 x 50" and holds
// for "Image 20 x 50".
TEST(RuleConditionTest, LogicCombinesTheTwoConditions) {
  RuleRecord rule;
  rule.field1 = "6";  // Is Image
  rule.op1 = "-";
  rule.field2 = "3";  // Name
  rule.op2 = "1";     // does not contain
  rule.val2 = "Image 1";
  RuleInput wide = Clip("", "", kCapturePicture);
  wide.name = "Image 100 x 50";
  RuleInput narrow = Clip("", "", kCapturePicture);
  narrow.name = "Image 20 x 50";
  rule.logic = "1";
  EXPECT_FALSE(RuleMatches(rule, wide));
  EXPECT_TRUE(RuleMatches(rule, narrow));
  // "0": the second condition plays no part.
  rule.logic = "0";
  EXPECT_TRUE(RuleMatches(rule, wide));
  // With field1 "4", which is false for a picture, logic "2" holds for narrow, where only the
  // second condition is true, and fails for wide, where neither is.
  rule.logic = "2";
  rule.field1 = "4";
  EXPECT_TRUE(RuleMatches(rule, narrow));
  EXPECT_FALSE(RuleMatches(rule, wide));
  // Logic "3" is false for narrow, where condition 1 fails and condition 2 holds.
  rule.logic = "3";
  EXPECT_FALSE(RuleMatches(rule, narrow));
}

class RulesEngineTest : public ClipStoreTestBase {
 protected:
  void SetUp() override {
    ClipStoreTestBase::SetUp();
    inbox_ = CreateCategory(store(), 0, "Inbox");
    work_ = CreateCategory(store(), inbox_, "Work");
  }
  // A rule on the window title; `folder` empty drops the clip.
  void AddRule(const QString& name, const QString& window_contains, const QString& folder,
               const QString& rep_src = "", const QString& rep_new = "") {
    // Field1 "1" with op "0" is "window contains"; field2 "-" and logic "0" leave the second
    // condition out. The replace lists go last.
    RuleRecord rule{name,   "1", "0", window_contains, "-",    "-", "", "0",
                    folder, "0", "",  rep_src,         rep_new};
    InsertRule(store(), rule);
  }
  // The lambdas capture `this`, so changing enabled_ between calls takes effect on the next
  // verdict. Each reported problem is collected in problems_.
  RuleVerdict Verdict(const RuleInput& clip) {
    return EvaluateRulesForCapture({store(), [this] { return enabled_; }, [this] { return inbox_; },
                                    [this](const QString& problem) { problems_.append(problem); }},
                                   clip);
  }

  qint64 inbox_ = 0;
  qint64 work_ = 0;
  bool enabled_ = true;
  QStringList problems_;
};

TEST_F(RulesEngineTest, TheFirstListedMatchingRuleDecides) {
  AddRule("to work", "editor", QString::number(work_));
  AddRule("drop", "editor", "");
  AddRule("unlisted", "mail", QString::number(work_));
  // "missing rule" names no stored rule and is passed over. "drop" comes before "to work" and also
  // matches, so the clip is ignored.
  WriteRuleOrder(store(), {"missing rule", "drop", "to work"});
  EXPECT_TRUE(Verdict(Clip("x", "Text Editor")).ignore);
  WriteRuleOrder(store(), {"to work", "drop"});
  const RuleVerdict verdict = Verdict(Clip("x", "Text Editor"));
  EXPECT_FALSE(verdict.ignore);
  EXPECT_EQ(verdict.category_id, work_);
  // A rule not in the order is never tried; nothing matching: the default.
  EXPECT_EQ(Verdict(Clip("x", "Mail")).category_id, inbox_);
  // The switch off: no rule is tried.
  enabled_ = false;
  EXPECT_EQ(Verdict(Clip("x", "Text Editor")).category_id, inbox_);
  EXPECT_FALSE(Verdict(Clip("x", "Text Editor")).ignore);
}

// 9999 names no category and "Work" is not a number. Both rules still match, yet the clip goes to
// the default and is not dropped.
TEST_F(RulesEngineTest, ARuleNamingNoCategorySendsTheClipToTheDefault) {
  AddRule("deleted", "gone", "9999");
  AddRule("not a number", "word", "Work");
  WriteRuleOrder(store(), {"deleted", "not a number"});
  EXPECT_EQ(Verdict(Clip("x", "gone")).category_id, inbox_);
  EXPECT_FALSE(Verdict(Clip("x", "gone")).ignore);
  EXPECT_EQ(Verdict(Clip("x", "word")).category_id, inbox_);
}

TEST_F(RulesEngineTest, ReplacementsRunOnlyForTheMatchingRuleAndReportPatternsLeftOut) {
  // The lists are split at CR. The pattern "(unclosed" is reported as pattern 2 and skipped, so
  // "ab" becomes "bb" and then "cc".
  AddRule("rewrite", "editor", QString::number(work_), "a\r(unclosed\rb\r", "b\rx\rc\r");
  AddRule("other", "nothing", QString::number(work_), "e", "E");
  WriteRuleOrder(store(), {"rewrite", "other"});
  const RuleVerdict verdict = Verdict(Clip("x", "Editor"));
  ASSERT_TRUE(verdict.replace);
  EXPECT_EQ(verdict.replace("ab"), "cc");
  ASSERT_EQ(problems_.size(), 1);
  EXPECT_TRUE(problems_[0].startsWith("Pattern 2 does not compile: "))
      << problems_[0].toStdString();
  // A rule that does not match lends nothing.
  EXPECT_FALSE(Verdict(Clip("x", "Mail")).replace);
}

// FilterTarget gives a category only when the first matching rule names an existing category other
// than the current one (inbox_). A drop, the same category, a missing category or no match all
// give nullopt.
TEST_F(RulesEngineTest, FilterMovesOnlyToAnotherExistingCategory) {
  AddRule("to work", "editor", QString::number(work_));
  AddRule("drop", "mail", "");
  AddRule("default", "browser", QString::number(inbox_));
  AddRule("deleted", "viewer", "9999");
  const std::vector<RuleRecord> rules = {*ReadRule(store(), "to work"), *ReadRule(store(), "drop"),
                                         *ReadRule(store(), "default"),
                                         *ReadRule(store(), "deleted")};
  const auto target = [&](const QString& window) {
    return FilterTarget(store(), rules, Clip("", window), inbox_);
  };
  EXPECT_EQ(target("Editor"), work_);
  EXPECT_EQ(target("Mail"), std::nullopt);
  EXPECT_EQ(target("Browser"), std::nullopt);
  EXPECT_EQ(target("Viewer"), std::nullopt);
  EXPECT_EQ(target("Terminal"), std::nullopt);
  // Both "Drop Files" and the picture types are told apart from text by type name.
  EXPECT_EQ(CaptureTypeCodeOf("Drop Files"), kCaptureFiles);
  EXPECT_EQ(CaptureTypeCodeOf("Metafile"), kCapturePicture);
  EXPECT_EQ(CaptureTypeCodeOf("RTF"), kCaptureRichText);
  EXPECT_EQ(CaptureTypeCodeOf("Text"), kCaptureText);
}

TEST_F(RulesEngineTest, RulesAreStoredAndReadBackWhole) {
  // The padded and odd values prove that storage keeps each field exactly as given, with no
  // trimming.
  const RuleRecord rule{"  spaced name ", "0",    "1",  " + ", "4", "-", "", "1", " 7 ", "1",
                        "Win ",           " +\r", "x\r"};
  InsertRule(store(), rule);
  EXPECT_EQ(ReadRule(store(), rule.name), rule);
  // A second insert under the same name throws rather than adding a duplicate.
  EXPECT_THROW(InsertRule(store(), rule), StoreError);
  RuleRecord renamed = rule;
  renamed.name = "renamed";
  // UpdateRule finds the rule by its old name, so a rename leaves nothing under that name.
  UpdateRule(store(), rule.name, renamed);
  EXPECT_FALSE(ReadRule(store(), rule.name));
  EXPECT_EQ(ReadRule(store(), "renamed"), renamed);
  WriteRuleOrder(store(), {"b", "a"});
  // The order is saved as one setting, with each name ended by CRLF.
  EXPECT_EQ(store().GetSetting("RuleSeq"), "b\r\na\r\n");
  EXPECT_EQ(ReadRuleOrder(store()), QStringList({"b", "a"}));
  DeleteRule(store(), "renamed");
  EXPECT_FALSE(ReadRule(store(), "renamed"));
}

}  // namespace
}  // namespace scrapwell
