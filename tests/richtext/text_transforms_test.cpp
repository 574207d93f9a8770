/*
 * Table tests for the plain-text helpers: ASCII-only case changes, whitespace reformatting and
 * finding an http link in a line. Further tests cover which words a spell check looks at, the
 * Hunspell checker and the personal word list file. The checker and word-list tests work on files
 * in a QTemporaryDir, and the checker test needs the en_US dictionary at kEnUsAffPath and
 * kEnUsDicPath.
 */
#include "richtext/text_transforms.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "richtext/personal_word_list.h"
#include "richtext/spell_checker.h"

namespace scrapwell {
namespace {

// One input and its expected result under each of the four case functions.
struct CaseRow {
  QString in, upper, lower, mixed, toggle;
};

TEST(TextTransformsTest, CaseChangesTouchOnlyAsciiLetters) {
  const QList<CaseRow> rows = {
      {"HELLO wORLD", "HELLO WORLD", "hello world", "Hello World", "hello World"},
      {"o'neil", "O'NEIL", "o'neil", "O'Neil", "O'NEIL"},
      {"abc123def", "ABC123DEF", "abc123def", "Abc123Def", "ABC123DEF"},
      // Non-ASCII letters stay as they are and end a word.
      {QString::fromUtf8("straße émile"), QString::fromUtf8("STRAßE éMILE"),
       QString::fromUtf8("straße émile"), QString::fromUtf8("StraßE éMile"),
       QString::fromUtf8("STRAßE éMILE")},
      {"line one\nLINE\ttwo", "LINE ONE\nLINE\tTWO", "line one\nline\ttwo", "Line One\nLine\tTwo",
       "LINE ONE\nline\tTWO"},
      {"", "", "", "", ""},
  };
  // Worked row: in 'straße émile' the ß and é end words, so the mixed case capitalises the e after
  // ß, giving 'StraßE'; 'abc123def' becomes 'Abc123Def' because digits end words too.
  for (const CaseRow& row : rows) {
    SCOPED_TRACE(row.in.toStdString());
    EXPECT_EQ(UpperCaseAscii(row.in), row.upper);
    EXPECT_EQ(LowerCaseAscii(row.in), row.lower);
    EXPECT_EQ(MixedCaseAscii(row.in), row.mixed);
    EXPECT_EQ(ToggleCaseAscii(row.in), row.toggle);
  }
}

TEST(TextTransformsTest, ReformatShrinksSpacesAndJoinsIndentedLinesButKeepsTheFirstCharacter) {
  const QList<std::pair<QString, QString>> rows = {
      {"a   b", "a b"},
      {"first line\n second line", "first line second line"},
      // A paragraph break in the editor is U+2029.
      {QString("one") + QChar::ParagraphSeparator + "  two", "one two"},
      {"   abc", "  abc"},
      {"no change\nhere", "no change\nhere"},
      {"x\n\n  y", "x\n y"},
      {" ", " "},
      {"", ""},
  };
  // '   abc' keeps its first space and shrinks the other two to one, giving two; in 'x\n\n  y' the
  // first newline stays and the second, with its spaces, becomes one space.
  for (const auto& [in, out] : rows) {
    SCOPED_TRACE(in.toStdString());
    EXPECT_EQ(ReformatText(in), out);
  }
}

TEST(TextTransformsTest, LinkRunsFromHttpToTheNextSpaceOrTheEndOfTheLine) {
  struct Row {
    QString line;
    qsizetype start, end;
  };
  const QList<Row> rows = {
      {"see http://example.com/a?b=1 for more", 4, 28},
      {"http://example.com", 0, 18},
      {"https://example.com only http:// counts", 25, 32},
      {"no address here", -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line.toStdString());
    const LinkSpan span = FindLinkInLine(row.line);
    EXPECT_EQ(span.start, row.start);
    if (span.IsValid()) {
      EXPECT_EQ(span.end, row.end);
    }
  }
  EXPECT_TRUE(FindLinkInLine("go http://x.org now").Contains(3));
  EXPECT_FALSE(FindLinkInLine("go http://x.org now").Contains(15));
}

QStringList Words(const QString& text) {
  QStringList words;
  for (const WordSpan& span : WordsToCheck(text)) words.append(text.mid(span.start, span.length));
  return words;
}

TEST(SpellCheckerTest, WordsSkipAddressesAndCodes) {
  // Apostrophes stay inside words; web addresses, www names and mail addresses are skipped whole,
  // and trailing punctuation is dropped.
  EXPECT_EQ(Words("Don't  visit http://exampel.com or www.exampel.org, mail me@exampel.net"),
            QStringList({"Don't", "visit", "or", "mail"}));
  EXPECT_EQ(Words("abc123 (quoted) end."), QStringList({"quoted", "end"}));
}

TEST(SpellCheckerTest, HunspellFindsMisspeltWordsAndKeepsAddedOnes) {
  QTemporaryDir dir;
  const QString personal = dir.filePath("personal.dic");
  auto checker = HunspellChecker::Open(kEnUsAffPath, kEnUsDicPath, personal);
  ASSERT_NE(checker, nullptr) << "the en_US dictionary is missing";
  EXPECT_TRUE(checker->IsCorrect("house"));
  EXPECT_FALSE(checker->IsCorrect("hosue"));
  EXPECT_TRUE(checker->Suggestions("hosue").contains("house"));

  checker->AddWord("Scrapwellish");
  EXPECT_TRUE(checker->IsCorrect("Scrapwellish"));
  // The word is kept for the next run.
  auto next_run = HunspellChecker::Open(kEnUsAffPath, kEnUsDicPath, personal);
  EXPECT_TRUE(next_run->IsCorrect("Scrapwellish"));
  EXPECT_FALSE(next_run->IsCorrect("Scrapwellisch"));
}

TEST(PersonalWordListTest, ReadsEachWordOnceAndWritesWhatItReadsBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("personal.dic");
  EXPECT_EQ(ReadPersonalWords(path), QStringList());  // no file yet
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // CR LF and LF endings, a blank line, surrounding spaces and a repeated word, with UTF-8 text at
  // the end.
  file.write("Zorblax\r\n\n  qwxy \nZorblax\nna\xc3\xafve\n");
  file.close();
  EXPECT_EQ(ReadPersonalWords(path), QStringList({"Zorblax", "qwxy", "na\u00efve"}));

  // An empty string is success; the blank entry is dropped and the trailing space trimmed.
  EXPECT_EQ(WritePersonalWords(path, {"one", " ", "two "}), "");
  EXPECT_EQ(ReadPersonalWords(path), QStringList({"one", "two"}));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "one\ntwo\n");
}

TEST(PersonalWordListTest, AListThatCannotBeWrittenSaysWhy) {
  QTemporaryDir dir;
  // A folder where the list's own folder should be: nothing, root included,
  // can write there.
  const QString blocked = dir.filePath("not a folder");
  QFile file(blocked);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  const QString error = WritePersonalWords(blocked + "/personal.dic", {"one"});
  // The reason after the prefix comes from the system, so only the prefix is compared.
  EXPECT_TRUE(error.startsWith("Cannot write the word list " + blocked + "/personal.dic: "))
      << error.toStdString();
}

TEST(SpellCheckerTest, MissingDictionaryGivesNoChecker) {
  EXPECT_EQ(HunspellChecker::Open("/nonexistent/xx.aff", "/nonexistent/xx.dic", {}), nullptr);
}

}  // namespace
}  // namespace scrapwell
