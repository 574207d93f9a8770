#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QThread;
class QWidget;

namespace scrapwell {

class ClipEditor;
class CommandSet;
class LiveSpelling;
class SpellChecker;
class SpellCheckSession;

// Name of the user's own spelling words, one per line, in the data folder.
inline constexpr char kPersonalWordList[] = "personal.dic";

// What spelling works with; everything outlives it.
struct ClipSpellingServices {
  ClipEditor& editor;
  const CommandSet& commands;
  // Parent of the spell-check dialog.
  QWidget& window;
  // Folder of the personal word list.
  const QString& data_folder;
  std::function<void(const QString&)> show_message;
};

// Spelling in the clip editor: "Spell Check Clip" walks the misspelt words
// in a dialog, and live spelling underlines them as the user types.
class ClipSpelling : public QObject {
  Q_OBJECT
 public:
  explicit ClipSpelling(ClipSpellingServices services, QObject* parent = nullptr);
  ~ClipSpelling() override;

  void tbSpellClick();
  // The spelling options (the Options dialog's "Options..." button): the
  // user's own words, edited in a dialog over `owner`. After OK the word
  // list is written and the dictionary opened again with it, so a word taken
  // out is no longer accepted; a list that cannot be written is reported
  // and changes nothing.
  void SpellingOptions(QWidget* owner);
  // Live spelling on or off (the "livespelling" setting). Switched on
  // before the dictionary is open, it opens it on a thread of its own (it
  // takes a tenth of a second, which the window's start is not to wait for)
  // and starts once it is there.
  void SetLiveSpelling(bool on);
  // The dictionary is being opened on its thread.
  bool dictionary_loading() const { return loader_ != nullptr; }

  // The spell checker; opened on first use from the system's en_US
  // dictionary (waiting for the thread that opens it, if one does). Tests
  // may put their own in place.
  SpellChecker* spell_checker();
  void set_spell_checker(std::unique_ptr<SpellChecker> checker);
  // Runs the interactive check once a misspelt word is selected; the modal
  // dialog in the program, replaced by tests.
  void set_spell_dialog(std::function<void(SpellCheckSession&)> run) {
    run_spell_dialog_ = std::move(run);
  }
  // The spelling options dialog: the words after OK, nullopt after Cancel;
  // replaced by tests.
  using WordListDialog =
      std::function<std::optional<QStringList>(QWidget* owner, const QStringList& words)>;
  void set_word_list_dialog(WordListDialog ask) { ask_word_list_ = std::move(ask); }

 private:
  void ApplyLiveSpelling();
  // Drops the checker (and live spelling with it); the next use opens the
  // dictionary and the word list again.
  void ReopenDictionary();
  QString PersonalListPath() const;
  void OpenDictionaryInTheBackground();
  // Takes what the loader thread opened, once it has ended.
  void TakeLoadedDictionary();

  ClipSpellingServices s_;
  std::unique_ptr<SpellChecker> spell_checker_;
  bool spell_checker_failed_ = false;
  bool live_spelling_on_ = false;
  // Lives while live spelling is on; owned here, as it uses the checker.
  LiveSpelling* live_spelling_ = nullptr;
  std::function<void(SpellCheckSession&)> run_spell_dialog_;
  WordListDialog ask_word_list_;
  // Opens the dictionary off the GUI thread; null when none runs.
  QThread* loader_ = nullptr;
  std::shared_ptr<std::unique_ptr<SpellChecker>> loaded_;
};

}  // namespace scrapwell
