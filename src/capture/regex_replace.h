#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace scrapwell {

// The lines of a search or replacement list: a carriage return, a line feed
// or CR LF ends a line; a line end at the very end adds no empty line. An
// empty list has no lines.
QStringList SplitReplaceList(const QString& list);

struct ReplaceOutcome {
  QString text;          // the text after every pattern that could run
  QStringList problems;  // one message per pattern that was left out
};

// Runs each pattern of `search_list` in order, each on the result of the one
// before, replacing every match by the replacement of the same line number
// (none: replaced by nothing).
//
// Patterns are Perl-compatible regular expressions over the UTF-16 text,
// matched without regard to case (Unicode case folding), with "." matching
// line breaks too. Matches are found left to right without overlap, and a
// match is at least one character long, so a pattern that can only match
// empty (an empty line included) changes nothing. A text may hold unpaired
// surrogates: no match takes one in or looks past one, and they stay as they
// are. "\C" (one code unit) is not allowed, as it could split a character.
//
// In a replacement, "$" and decimal digits insert that numbered group (0:
// the whole match) and "$<name>" the named group; a group that did not take
// part or does not exist inserts nothing, and a "$" before anything else is
// itself. \a \b \e \f \n \r \t \v are BEL, BS, ESC, FF, LF, CR, TAB and VT,
// "\x" and up to two hex digits is that character ("\x" alone: "x"), a
// backslash before any other character is that character and a backslash at
// the very end is itself.
//
// A pattern is left out, the text staying as the pattern before left it, and
// a message naming its line number added to `problems`, when it does not
// compile (PatternProblem's message), when matching it runs into a limit on
// the work at one position of the text ("Pattern <n> was left out: matching
// it took too long"), or when its result would be longer than
// MaxReplacedLength of the text given ("Pattern <n> was left out: its
// replacements would make the text too long").
ReplaceOutcome ReplaceAll(const QString& text, const QString& search_list,
                          const QString& replace_list);

// nullopt when pattern `number` (1-based, as the user counts) compiles;
// else "Pattern <number> does not compile: <PCRE2's message> at offset <k>",
// k counting UTF-16 code units from the start of the pattern.
std::optional<QString> PatternProblem(const QString& pattern, int number);

// The longest text, in UTF-16 code units, that ReplaceAll makes of a text of
// `text_length`: five times as long, plus 1 Mi. A replacement such as
// "$0$0$0$0" over "." quadruples the text with every line of the list;
// without a bound a short list would ask for more memory than there is, and
// each later line would take seconds over the result.
qsizetype MaxReplacedLength(qsizetype text_length);

}  // namespace scrapwell
