#include "capture/regex_replace.h"

#include <climits>
#include <iterator>
#include <memory>
#include <vector>

// The 16-bit library reads the QString's UTF-16 code units as they are, so no
// text is converted on the way in or out.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace scrapwell {
namespace {

// UTF brings Unicode case folding; UCP lets \w, \d and \b know letters and
// digits beyond ASCII. \C, one code unit, could end a match inside a
// surrogate pair, where no later search may start (see RunPattern).
//
// A clip is whatever the copying program put on the clipboard, unpaired
// surrogates included. PCRE2_MATCH_INVALID_UTF would match such text, but it
// checks the rest of the text again on every call, ignoring
// PCRE2_NO_UTF_CHECK: replacing each character of 100 KB took seconds.
// RunPattern checks the text once instead and matches the well-formed runs
// between unpaired surrogates, which is what that option does inside.
constexpr uint32_t kCompileOptions =
    PCRE2_UTF | PCRE2_UCP | PCRE2_CASELESS | PCRE2_DOTALL | PCRE2_NEVER_BACKSLASH_C;

// The limits bound the work of one attempt at one position of the text, so
// a pattern that backtracks without end, such as "(a+)+$" over a long run of
// "a", fails within milliseconds instead of stalling the capture. The match
// limit counts backtracking steps; the depth limit bounds the nesting of
// backtracking points and the heap limit (in KiB) the memory they take. The
// interpreter is used, not the JIT compiler, which does not honour all three.
constexpr uint32_t kMatchLimit = 1'000'000;
constexpr uint32_t kDepthLimit = 250'000;
constexpr uint32_t kHeapLimitKib = 64 * 1024;

struct CodeFree {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataFree {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};
struct MatchContextFree {
  void operator()(pcre2_match_context* context) const { pcre2_match_context_free(context); }
};
using Code = std::unique_ptr<pcre2_code, CodeFree>;
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;
using MatchContext = std::unique_ptr<pcre2_match_context, MatchContextFree>;

PCRE2_SPTR Units(QStringView text) { return reinterpret_cast<PCRE2_SPTR>(text.utf16()); }

QString ErrorMessage(int error_code) {
  PCRE2_UCHAR buffer[256];
  // A message longer than the buffer comes back cut and zero-ended.
  const int length = pcre2_get_error_message(error_code, buffer, std::size(buffer));
  return QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), length >= 0 ? length : -1);
}

QString LeftOut(int number, const QString& reason) {
  return QString("Pattern %1 was left out: %2").arg(QString::number(number), reason);
}

// The compiled pattern, or null with the user's message in `problem`.
Code Compile(const QString& pattern, int number, QString* problem) {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  Code code(pcre2_compile(Units(pattern), PCRE2_SIZE(pattern.size()), kCompileOptions, &error_code,
                          &error_offset, nullptr));
  if (code == nullptr) {
    // One arg() call, so that a "%" in the message is never taken for a
    // place of the format.
    *problem =
        QString("Pattern %1 does not compile: %2 at offset %3")
            .arg(QString::number(number), ErrorMessage(error_code), QString::number(error_offset));
  }
  return code;
}

// One part of a replacement: literal text, or a reference to a group. A
// named reference may stand for several groups, as (?J) lets groups share a
// name; the first of them that took part in the match is inserted.
struct Piece {
  QString literal;
  std::vector<uint32_t> groups;
};

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int HexValue(QChar c) {
  if (IsAsciiDigit(c)) return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

// The character a backslash before `letter` stands for in a replacement,
// other than the "\x" code.
QChar EscapedCharacter(QChar letter) {
  static constexpr char16_t kLetters[] = u"abefnrtv";
  static constexpr char16_t kControls[] = u"\a\b\x1b\f\n\r\t\v";
  const qsizetype k = QStringView(kLetters).indexOf(letter);
  return k >= 0 ? QChar(kControls[k]) : letter;
}

// The groups named `name` in `code`; none for a name the pattern lacks.
std::vector<uint32_t> NamedGroups(const pcre2_code* code, const QString& name) {
  // The table is searched with a zero-ended name: a name holding a zero
  // would be cut short and could hit another group.
  if (name.isEmpty() || name.contains(QChar(0))) return {};
  PCRE2_SPTR first = nullptr;
  PCRE2_SPTR last = nullptr;
  const int entry_size = pcre2_substring_nametable_scan(code, Units(name), &first, &last);
  if (entry_size <= 0) return {};
  // Each entry is the group number in its first code unit, then the name.
  std::vector<uint32_t> groups;
  for (PCRE2_SPTR entry = first; entry <= last; entry += entry_size) groups.push_back(entry[0]);
  return groups;
}

// Reads a replacement into pieces once per pattern; group numbers and names
// are resolved against `code` here, not at every match.
std::vector<Piece> ParseReplacement(const QString& replacement, const pcre2_code* code) {
  uint32_t capture_count = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &capture_count);

  std::vector<Piece> pieces;
  QString literal;
  const auto add_groups = [&](std::vector<uint32_t> groups) {
    if (!literal.isEmpty()) pieces.push_back({literal, {}});
    literal.clear();
    // A reference to no group inserts nothing: no piece at all.
    if (!groups.empty()) pieces.push_back({QString(), std::move(groups)});
  };

  const qsizetype n = replacement.size();
  // Known once, so that many "$<" without a closing ">" are each seen to be
  // literal at once instead of by a search to the end.
  const qsizetype last_close = replacement.lastIndexOf(u'>');
  qsizetype i = 0;
  while (i < n) {
    const QChar c = replacement[i];
    if (c == u'\\') {
      if (i + 1 == n) {
        literal += c;
        break;
      }
      const QChar e = replacement[i + 1];
      i += 2;
      if (e == u'x') {
        // Up to two hex digits; none leaves the "x" itself.
        int value = 0;
        int digits = 0;
        while (digits < 2 && i < n && HexValue(replacement[i]) >= 0) {
          value = value * 16 + HexValue(replacement[i]);
          ++digits;
          ++i;
        }
        literal += digits > 0 ? QChar(value) : e;
      } else {
        literal += EscapedCharacter(e);
      }
    } else if (c == u'$' && i + 1 < n && IsAsciiDigit(replacement[i + 1])) {
      // However many digits follow, they are one number; one past the last
      // group is as good as any larger one, so counting stops there.
      uint32_t number = 0;
      ++i;
      while (i < n && IsAsciiDigit(replacement[i])) {
        if (number <= capture_count) number = number * 10 + (replacement[i].unicode() - u'0');
        ++i;
      }
      add_groups(number <= capture_count ? std::vector<uint32_t>{number} : std::vector<uint32_t>{});
    } else if (c == u'$' && i + 1 < n && replacement[i + 1] == u'<' && i + 2 <= last_close) {
      const qsizetype close = replacement.indexOf(u'>', i + 2);
      add_groups(NamedGroups(code, replacement.mid(i + 2, close - (i + 2))));
      i = close + 1;
    } else {
      literal += c;
      ++i;
    }
  }
  if (!literal.isEmpty()) pieces.push_back({literal, {}});
  return pieces;
}

// Appends `piece` to `out` unless that would make `out` longer than
// `max_length`; false when it would.
bool AppendBounded(QString* out, QStringView piece, qsizetype max_length) {
  if (piece.size() > max_length - out->size()) return false;
  out->append(piece);
  return true;
}

// Appends the replacement for the match in `ovector`, whose offsets count
// in `subject`; false when the result would grow past `max_length`.
bool AppendReplacement(QString* out, const std::vector<Piece>& pieces, QStringView subject,
                       const PCRE2_SIZE* ovector, uint32_t pairs, qsizetype max_length) {
  for (const Piece& piece : pieces) {
    if (piece.groups.empty()) {
      if (!AppendBounded(out, piece.literal, max_length)) return false;
      continue;
    }
    for (const uint32_t group : piece.groups) {
      if (group >= pairs) continue;
      const PCRE2_SIZE start = ovector[2 * group];
      const PCRE2_SIZE end = ovector[2 * group + 1];
      if (start == PCRE2_UNSET || end < start || end > PCRE2_SIZE(subject.size())) continue;
      const QStringView text = subject.sliced(qsizetype(start), qsizetype(end - start));
      if (!AppendBounded(out, text, max_length)) return false;
      break;
    }
  }
  return true;
}

// The end of the well-formed UTF-16 in `text` from `from` on: the first
// unpaired surrogate there, or the end of the text.
qsizetype WellFormedEnd(QStringView text, qsizetype from) {
  qsizetype i = from;
  while (i < text.size()) {
    if (!text[i].isSurrogate()) {
      ++i;
    } else if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      i += 2;
    } else {
      break;
    }
  }
  return i;
}

// Replaces every match of `code` in `text` by `replacement`. On success
// `text` holds the result; otherwise it is untouched and `problem` says why.
//
// Each run of well-formed UTF-16 is matched as a text of its own, so no
// match takes in, or looks past, an unpaired surrogate; only "^" and "$"
// still know where the whole text begins and ends. Inside a run every search
// starts at a character boundary (the run's start or a match's end), so the
// matcher may skip its own UTF check.
bool RunPattern(const pcre2_code* code, const QString& replacement, int number,
                pcre2_match_context* context, qsizetype max_length, QString* text,
                QString* problem) {
  const MatchData match_data(pcre2_match_data_create_from_pattern(code, nullptr));
  // Without the context the limits would be off: no match is tried then.
  if (match_data == nullptr || context == nullptr) {
    *problem = LeftOut(number, ErrorMessage(PCRE2_ERROR_NOMEMORY));
    return false;
  }
  const std::vector<Piece> pieces = ParseReplacement(replacement, code);
  const QStringView subject(*text);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match_data.get());
  const uint32_t pairs = pcre2_get_ovector_count(match_data.get());
  const QString too_long = LeftOut(number, "its replacements would make the text too long");

  QString out;
  qsizetype copied = 0;  // the subject before this is in `out`
  for (qsizetype run_start = 0; run_start < subject.size();) {
    const qsizetype run_end = WellFormedEnd(subject, run_start);
    const QStringView run = subject.sliced(run_start, run_end - run_start);
    // NOTEMPTY: a match takes at least one character, so every match moves
    // the search on and a pattern such as "x*" cannot match between letters.
    uint32_t options = PCRE2_NOTEMPTY | PCRE2_NO_UTF_CHECK;
    if (run_start > 0) options |= PCRE2_NOTBOL;
    if (run_end < subject.size()) options |= PCRE2_NOTEOL;
    PCRE2_SIZE offset = 0;
    while (offset < PCRE2_SIZE(run.size())) {
      const int rc = pcre2_match(code, Units(run), PCRE2_SIZE(run.size()), offset, options,
                                 match_data.get(), context);
      if (rc == PCRE2_ERROR_NOMATCH) break;
      if (rc == PCRE2_ERROR_MATCHLIMIT || rc == PCRE2_ERROR_DEPTHLIMIT ||
          rc == PCRE2_ERROR_HEAPLIMIT) {
        *problem = LeftOut(number, "matching it took too long");
        return false;
      }
      if (rc < 0) {
        *problem = LeftOut(number, ErrorMessage(rc));
        return false;
      }
      const PCRE2_SIZE start = ovector[0];
      const PCRE2_SIZE end = ovector[1];
      // Only \K inside a lookaround, which PCRE2 refuses to compile by
      // default, could report a match that starts before the search or ends
      // where it starts; such a match could not move the search on.
      if (start < offset || end <= start || end > PCRE2_SIZE(run.size())) break;
      const qsizetype match_start = run_start + qsizetype(start);
      if (!AppendBounded(&out, subject.sliced(copied, match_start - copied), max_length) ||
          !AppendReplacement(&out, pieces, run, ovector, pairs, max_length)) {
        *problem = too_long;
        return false;
      }
      offset = end;
      copied = run_start + qsizetype(end);
    }
    run_start = run_end + 1;  // past the unpaired surrogate
  }
  if (copied == 0) return true;  // no match: nothing to copy
  if (!AppendBounded(&out, subject.sliced(copied), max_length)) {
    *problem = too_long;
    return false;
  }
  *text = std::move(out);
  return true;
}

}  // namespace

QStringList SplitReplaceList(const QString& list) {
  QStringList lines;
  qsizetype begin = 0;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const QChar c = list[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.append(list.mid(begin, i - begin));
    if (c == u'\r' && i + 1 < list.size() && list[i + 1] == u'\n') ++i;
    begin = i + 1;
  }
  if (begin < list.size()) lines.append(list.mid(begin));
  return lines;
}

qsizetype MaxReplacedLength(qsizetype text_length) {
  // Room for the common growths (line ends made CR LF, tabs made spaces).
  // No text comes near 2^40 code units; the clamp only keeps the product
  // from overflowing.
  constexpr qsizetype kMaxTextLength = qsizetype(1) << 40;
  return 5 * qMin(text_length, kMaxTextLength) + 1024 * 1024;
}

ReplaceOutcome ReplaceAll(const QString& text, const QString& search_list,
                          const QString& replace_list) {
  ReplaceOutcome outcome{text, {}};
  const QStringList patterns = SplitReplaceList(search_list);
  const QStringList replacements = SplitReplaceList(replace_list);
  // The bound holds for the whole list, so that many lines that each grow
  // the text a little cannot add up to more than one line may add.
  const qsizetype max_length = MaxReplacedLength(text.size());

  // Null only when memory ran out; RunPattern then leaves every pattern out.
  const MatchContext context(pcre2_match_context_create(nullptr));
  if (context != nullptr) {
    pcre2_set_match_limit(context.get(), kMatchLimit);
    pcre2_set_depth_limit(context.get(), kDepthLimit);
    pcre2_set_heap_limit(context.get(), kHeapLimitKib);
  }
  for (qsizetype i = 0; i < patterns.size(); ++i) {
    // An empty pattern can only match empty, and every match is one
    // character at least.
    if (patterns[i].isEmpty()) continue;
    const int number = int(qMin<qsizetype>(i + 1, INT_MAX));
    QString problem;
    const Code code = Compile(patterns[i], number, &problem);
    const QString replacement = i < replacements.size() ? replacements[i] : QString();
    if (code == nullptr || !RunPattern(code.get(), replacement, number, context.get(), max_length,
                                       &outcome.text, &problem)) {
      outcome.problems.append(problem);
    }
  }
  return outcome;
}

std::optional<QString> PatternProblem(const QString& pattern, int number) {
  QString problem;
  if (Compile(pattern, number, &problem) == nullptr) return problem;
  return std::nullopt;
}

}  // namespace scrapwell
