/*
 * Wraps one Hunspell dictionary behind SpellChecker and finds the words of a text worth checking.
 * Open checks that the dictionary files are readable before building the checker. The constructor
 * picks UTF-8 or Latin-1 from the dictionary's declared encoding, then loads the personal word
 * list into Hunspell. IsCorrect caches every answer in answers_. AddWord updates Hunspell, the
 * cache and the personal file together. WordsToCheck splits text into tokens, skips address-like
 * tokens, and keeps the letter runs that do not touch a digit.
 */
#include "richtext/spell_checker.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell/hunspell.hxx>

#include "richtext/personal_word_list.h"

namespace scrapwell {

std::unique_ptr<HunspellChecker> HunspellChecker::Open(const QString& aff_path,
                                                       const QString& dic_path,
                                                       const QString& personal_list_path) {
  // Both files must be readable, or Open returns null and no Hunspell is made.
  if (!QFileInfo(aff_path).isReadable() || !QFileInfo(dic_path).isReadable()) return nullptr;
  auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff_path).constData(),
                                             QFile::encodeName(dic_path).constData());
  return std::unique_ptr<HunspellChecker>(
      new HunspellChecker(std::move(hunspell), personal_list_path));
}

HunspellChecker::HunspellChecker(std::unique_ptr<Hunspell> hunspell,
                                 const QString& personal_list_path)
    : hunspell_(std::move(hunspell)), personal_list_path_(personal_list_path) {
  const QString encoding = QString::fromStdString(hunspell_->get_dict_encoding()).toUpper();
  // Any other encoding name is treated as 8-bit. The flag must be set before the personal words
  // are encoded below, since Encode reads it.
  utf8_ = encoding == "UTF-8" || encoding == "UTF8";
  for (const QString& word : ReadPersonalWords(personal_list_path_)) hunspell_->add(Encode(word));
}

HunspellChecker::~HunspellChecker() = default;

// The dictionaries Debian ships are UTF-8 or ISO 8859-1; a word the
// dictionary's encoding cannot hold is passed as Latin-1 and simply not found.
std::string HunspellChecker::Encode(const QString& word) const {
  return utf8_ ? word.toStdString() : word.toLatin1().toStdString();
}

QString HunspellChecker::Decode(const std::string& word) const {
  return utf8_ ? QString::fromStdString(word) : QString::fromLatin1(word);
}

bool HunspellChecker::IsCorrect(const QString& word) {
  // The cache is keyed on the exact word, so "Word" and "word" are asked and cached separately.
  auto it = answers_.constFind(word);
  if (it != answers_.constEnd()) return *it;
  const bool correct = hunspell_->spell(Encode(word));
  answers_.insert(word, correct);
  return correct;
}

QStringList HunspellChecker::Suggestions(const QString& word) {
  QStringList suggestions;
  for (const std::string& suggestion : hunspell_->suggest(Encode(word))) {
    suggestions.append(Decode(suggestion));
  }
  return suggestions;
}

void HunspellChecker::AddWord(const QString& word) {
  if (word.isEmpty()) return;
  hunspell_->add(Encode(word));
  // This overwrites a cached false answer; otherwise the word would still show as wrong.
  answers_.insert(word, true);
  if (personal_list_path_.isEmpty()) return;
  QFile list(personal_list_path_);
  // The file is written as UTF-8 whatever the dictionary's encoding. If it cannot be opened, the
  // word is accepted only until the checker is destroyed.
  if (list.open(QIODevice::Append | QIODevice::Text)) list.write(word.toUtf8() + '\n');
}

QList<WordSpan> WordsToCheck(const QString& text) {
  // A token is anything between white space; its letter runs are the words.
  static const QRegularExpression kToken(QStringLiteral("\\S+"));
  // Apostrophes count only between letters: in "'don't'" the word is "don't".
  static const QRegularExpression kWord(QStringLiteral("\\p{L}+(?:['\\x{2019}]\\p{L}+)*"));
  static const QRegularExpression kAddress(
      QStringLiteral("^[(<\\[\"']*(?:[a-z][a-z0-9+.-]*://|www\\.|mailto:)|@\\w"),
      QRegularExpression::CaseInsensitiveOption);
  QList<WordSpan> words;
  auto tokens = kToken.globalMatch(text);
  while (tokens.hasNext()) {
    const QRegularExpressionMatch token = tokens.next();
    if (kAddress.match(token.capturedView()).hasMatch()) continue;
    auto parts = kWord.globalMatch(token.capturedView());
    while (parts.hasNext()) {
      const QRegularExpressionMatch part = parts.next();
      // Part positions are relative to the token, so the token's start is added to give a position
      // in the whole text.
      const qsizetype start = token.capturedStart() + part.capturedStart();
      const qsizetype end = start + part.capturedLength();
      // "abc123" is a code or a name, not a word.
      const bool touches_digit =
          (start > 0 && text[start - 1].isDigit()) || (end < text.size() && text[end].isDigit());
      if (!touches_digit) words.append({start, part.capturedLength()});
    }
  }
  return words;
}

}  // namespace scrapwell
