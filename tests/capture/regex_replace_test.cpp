/*
 * Tests the rule-list text replacement. SplitReplaceList breaks a pattern or replacement list into
 * lines at LF, CR or CRLF. ReplaceAll runs each pattern line, in order, over the text left by the
 * one before, using the replacement line with the same number, and returns the new text plus a
 * list of problems. A pattern that does not compile, backtracks too long or would grow the text
 * past MaxReplacedLength is skipped with a numbered problem, and the later lines still run.
 * PatternProblem checks one pattern on its own.
 */
#include "capture/regex_replace.h"

#include <gtest/gtest.h>

#include <chrono>

namespace scrapwell {
namespace {

TEST(SplitReplaceListTest, EachLineEndEndsOneLine) {
  const struct {
    QString list;
    QStringList lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      // A line end at the very end adds no empty line; a second one does.
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"\n", {""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\r\nb", {"a", "", "b"}},
      // LF CR is two line ends, not one.
      {"a\n\rb", {"a", "", "b"}},
  };
  // SCOPED_TRACE puts the input list into any failure message, because the expected lines alone do
  // not say which case failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list.toStdString());
    EXPECT_EQ(SplitReplaceList(c.list), c.lines);
  }
}

// `what` labels the case in failures; `search` and `replace` are line lists, where line n of
// `replace` belongs to pattern line n.
struct ReplaceCase {
  const char* what;
  QString text;
  QString search;
  QString replace;
  QString expected;
};

// Checking that `problems` is empty as well catches a case where the text comes out right only
// because a pattern was quietly skipped.
void ExpectReplaced(const ReplaceCase& c) {
  SCOPED_TRACE(c.what);
  const ReplaceOutcome outcome = ReplaceAll(c.text, c.search, c.replace);
  EXPECT_EQ(outcome.text, c.expected) << outcome.text.toStdString();
  EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join('\n').toStdString();
}

// Examples: "$10" reads both digits as group 10, which does not exist, so it gives nothing. In
// "[$9$1]", $9 is past the last group and gives nothing, while $1 is "b", so the result is
// "a[b]c".
TEST(ReplaceAllTest, ReplacementTemplate) {
  const ReplaceCase cases[] = {
      {"numbered groups", "John Smith", R"((\w+) (\w+))", "$2, $1", "Smith, John"},
      {"named groups", "2024-05-06", R"((?<y>\d+)-(?<m>\d+)-(?<d>\d+))", "$<d>.$<m>.$<y>",
       "06.05.2024"},
      {"unknown name", "abc", "b", "[$<n>]", "a[]c"},
      {"a shared name: the group that took part", "xb", "(?J)(?<n>a)|(?<n>b)", "[$<n>]", "x[b]"},
      {"whole match", "abc", "b", "[$0]", "a[b]c"},
      {"beyond the groups", "abc", "(b)", "[$9$1]", "a[b]c"},
      {"all digits are one number", "abc", "(b)", "[$10]", "a[]c"},
      {"group that did not take part", "ab", "(x)?b", "[$1]", "a[]"},
      {"a dollar before anything else", "a", "a", "$x $ $<open $", "$x $ $<open $"},
      {"hex code", "a", "a", R"(\x41\x7e)", "A~"},
      {"hex code of one digit", "a", "a", R"(\x4g)", QString(QChar(4)) + "g"},
      {"hex code without digits", "a", "a", R"(\xg)", "xg"},
      {"control escapes", "a", "a", R"(\a\b\e\f\n\r\t\v)", "\a\b\x1b\f\n\r\t\v"},
      {"other escapes", "a", "a", R"(\q\\\$1\N)", R"(q\$1N)"},
      {"a backslash at the end", "a", "a", "x\\", "x\\"},
  };
  for (const ReplaceCase& c : cases) ExpectReplaced(c);
}

// Example: "aa" over "aaaaa" matches at 0 and 2, and the last "a" is left, giving "XXa". With
// patterns "a" and "b", "ab" first becomes "bb", and then the second pattern turns that into "cc".
TEST(ReplaceAllTest, Matching) {
  const ReplaceCase cases[] = {
      {"every match, without overlap", "aaaaa", "aa", "X", "XXa"},
      {"'.' takes line breaks", "a\nb", "a.b", "X", "X"},
      {"case is ignored", "Hello HELLO", "hello", "hi", "hi hi"},
      {"case is ignored beyond ASCII", "ÄPFEL", "äpfel", "x", "x"},
      {"\\w knows letters beyond ASCII", "日本 abc", R"(^\w+)", "x", "x abc"},
      {"each pattern runs on the result of the one before", "ab", "a\nb", "b\nc", "cc"},
      {"no replacement line: removed", "a-b", "a\n-", "1", "1b"},
      {"an empty pattern line is passed over", "ab", "\nb", "x\ny", "ay"},
      {"non-Latin text outside the match is kept", "日本 abc", "abc", "x", "日本 x"},
      {"a pattern that only matches empty changes nothing", "abc", "x*", "-", "abc"},
      {"a match is never empty", "axxb", "x*", "-", "a-b"},
      {"a surrogate pair is one character", "a😀b", ".", "[$0]", "[a][😀][b]"},
      {"a surrogate pair outside the match is kept", "a😀b", "[ab]", "-", "-😀-"},
  };
  for (const ReplaceCase& c : cases) ExpectReplaced(c);
}

// A lone surrogate splits the text into pieces that are matched one by one, so "a.b" cannot match
// across it.
TEST(ReplaceAllTest, TextWithUnpairedSurrogatesIsMatched) {
  const QChar high(0xD83D);
  const QChar low(0xDE00);
  const ReplaceCase cases[] = {
      {"lone high surrogate", QString("a") + high + "b", "b", "c", QString("a") + high + "c"},
      {"lone low surrogate", QString(low) + "b" + low, "b", "c", QString(low) + "c" + low},
      {"no match takes one in", QString("a") + high + "b", "a.b", "X", QString("a") + high + "b"},
      // The text on either side is matched on its own, but "^" and "$" are
      // still the ends of the whole text.
      {"^ and $", QString("a") + high + "ab" + low + "b", "^a|b$", "X",
       QString("X") + high + "ab" + low + "X"},
  };
  for (const ReplaceCase& c : cases) ExpectReplaced(c);
}

// "(a" has no closing parenthesis, so the offset reported is 2, its length.
TEST(ReplaceAllTest, PatternThatDoesNotCompileIsLeftOut) {
  EXPECT_EQ(PatternProblem("(a", 3),
            "Pattern 3 does not compile: missing closing parenthesis at offset 2");
  EXPECT_EQ(PatternProblem("(a)", 3), std::nullopt);
  // One code unit could be half of a surrogate pair.
  EXPECT_NE(PatternProblem(R"(a\C)", 1), std::nullopt);

  // Line numbers count the empty line that is passed over.
  const ReplaceOutcome outcome = ReplaceAll("abc", "\n(a\nb", "\nx\ny");
  EXPECT_EQ(outcome.text, "ayc");
  EXPECT_EQ(outcome.problems,
            QStringList{"Pattern 2 does not compile: missing closing parenthesis at offset 2"});
}

// 100 Ki of 'a' followed by 'b' makes "(a+)+$" backtrack without end. The call must still return
// within 5 seconds, drop pattern 1 and apply pattern 2, which turns 'b' into 'c'.
TEST(ReplaceAllTest, PatternThatBacktracksWithoutEndIsLeftOut) {
  const QString text = QString(100 * 1024, 'a') + "b";
  const auto start = std::chrono::steady_clock::now();
  const ReplaceOutcome outcome = ReplaceAll(text, "(a+)+$\nb", "x\nc");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // The text as the second pattern leaves it: nothing of the first one.
  EXPECT_EQ(outcome.text, QString(100 * 1024, 'a') + "c");
  EXPECT_EQ(outcome.problems, QStringList{"Pattern 1 was left out: matching it took too long"});
}

TEST(ReplaceAllTest, PatternThatWouldGrowTheTextPastTheBoundIsLeftOut) {
  // 4096 characters may become 5 * 4096 + 1 Mi; 300 copies are more. The
  // text stays as it was, and the next line still runs.
  const QString text(4096, 'a');
  // This guard proves that 300 copies of each match really pass the bound, so the test reaches the
  // limit and does not pass by accident.
  ASSERT_LT(MaxReplacedLength(text.size()), 300 * text.size());
  const ReplaceOutcome outcome = ReplaceAll(text, ".+\na", QString("$0").repeated(300) + "\nb");
  EXPECT_EQ(outcome.text, QString(4096, 'b'));
  EXPECT_EQ(outcome.problems,
            QStringList{"Pattern 1 was left out: its replacements would make the text too long"});
}

}  // namespace
}  // namespace scrapwell
