#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace scrapwell {

// What the clip editor asks of a spell checker.
class SpellChecker {
 public:
  virtual ~SpellChecker() = default;
  virtual bool IsCorrect(const QString& word) = 0;
  virtual QStringList Suggestions(const QString& word) = 0;
  // Accepts `word` from now on and keeps it in the user's word list.
  virtual void AddWord(const QString& word) = 0;
};

// Hunspell with one dictionary, plus the user's own words kept one per line
// (UTF-8) in a personal word list file.
class HunspellChecker : public SpellChecker {
 public:
  // Null when the dictionary files cannot be read.
  static std::unique_ptr<HunspellChecker> Open(const QString& aff_path, const QString& dic_path,
                                               const QString& personal_list_path);
  ~HunspellChecker() override;

  bool IsCorrect(const QString& word) override;
  QStringList Suggestions(const QString& word) override;
  void AddWord(const QString& word) override;

 private:
  HunspellChecker(std::unique_ptr<Hunspell> hunspell, const QString& personal_list_path);
  std::string Encode(const QString& word) const;
  QString Decode(const std::string& word) const;

  std::unique_ptr<Hunspell> hunspell_;
  QString personal_list_path_;
  bool utf8_ = true;
  // Text is checked block by block as it is typed and shown; most words come
  // back again and again, so answers are kept.
  QHash<QString, bool> answers_;
};

// The American English dictionary of the system's Hunspell dictionaries.
inline constexpr char kEnUsAffPath[] = "/usr/share/hunspell/en_US.aff";
inline constexpr char kEnUsDicPath[] = "/usr/share/hunspell/en_US.dic";

// A word of a text to check: its position and length.
struct WordSpan {
  qsizetype start = 0;
  qsizetype length = 0;
};
// The words of `text` worth checking: runs of letters (with inner
// apostrophes). Internet addresses and words with digits are skipped.
QList<WordSpan> WordsToCheck(const QString& text);

}  // namespace scrapwell
