// Search and replace with any pattern list, replacement list and text.
//
// The input is read as UTF-16 code units (little-endian, an odd last byte
// dropped), so that unpaired surrogates reach the matcher and the
// replacement reader. The first code unit 0 ends the pattern list, the next
// one the replacement list; the rest is the text, zeros and all.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "capture/regex_replace.h"

// A pattern's work is bounded at each position of the text, not over all of
// them, and each line of the list may run over a text grown to more than a
// million characters by the lines before: long inputs or long lists take
// seconds without anything being wrong. Short ones find the same faults in
// our code.
constexpr size_t kMaxInputBytes = 4096;
constexpr qsizetype kMaxPatterns = 8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInputBytes) return 0;
  QString units;
  for (size_t i = 0; i + 1 < size; i += 2) units += QChar(char16_t(data[i] | data[i + 1] << 8));

  QString parts[3];  // pattern list, replacement list, text
  int part = 0;
  qsizetype begin = 0;
  for (; part < 2; ++part) {
    const qsizetype zero = units.indexOf(QChar(0), begin);
    if (zero < 0) break;
    parts[part] = units.sliced(begin, zero - begin);
    begin = zero + 1;
  }
  parts[part] = units.sliced(begin);

  if (scrapwell::SplitReplaceList(parts[0]).size() > kMaxPatterns) return 0;

  const scrapwell::ReplaceOutcome outcome = scrapwell::ReplaceAll(parts[2], parts[0], parts[1]);
  // Growth past the bound is refused, never produced.
  if (outcome.text.size() > scrapwell::MaxReplacedLength(parts[2].size())) std::abort();
  return 0;
}
