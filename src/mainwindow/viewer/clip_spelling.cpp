#include "mainwindow/viewer/clip_spelling.h"

#include <QDir>
#include <QThread>

#include "dialogs/tfrm_spelling_options.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/live_spelling.h"
#include "mainwindow/viewer/spell_check_dialog.h"
#include "richtext/personal_word_list.h"
#include "richtext/spell_checker.h"

namespace scrapwell {
namespace {

constexpr char kSpellCheckDone[] = "The spelling check is complete.";

// The program's own name is no dictionary word, yet it stands all over the
// welcome clip and in the user's notes about the program.
bool IsProgramName(QString word) {
  if (word.endsWith(QLatin1String("'s"))) word.chop(2);
  return word == QLatin1String("Scrapwell") || word == QLatin1String("SCRAPWELL");
}

// A checker that knows the program's name, on top of the dictionary's.
class KnowsProgramName : public SpellChecker {
 public:
  explicit KnowsProgramName(std::unique_ptr<SpellChecker> checker) : checker_(std::move(checker)) {}
  bool IsCorrect(const QString& word) override {
    return IsProgramName(word) || checker_->IsCorrect(word);
  }
  QStringList Suggestions(const QString& word) override { return checker_->Suggestions(word); }
  void AddWord(const QString& word) override { checker_->AddWord(word); }

 private:
  std::unique_ptr<SpellChecker> checker_;
};

std::unique_ptr<SpellChecker> WithProgramName(std::unique_ptr<SpellChecker> checker) {
  if (!checker) return nullptr;
  return std::make_unique<KnowsProgramName>(std::move(checker));
}

}  // namespace

ClipSpelling::ClipSpelling(ClipSpellingServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  run_spell_dialog_ = [this](SpellCheckSession& session) {
    SpellCheckDialog dialog(session, &s_.window);
    if (dialog.exec() == QDialog::Accepted) s_.show_message(kSpellCheckDone);
  };
  ask_word_list_ = &TfrmSpellingOptions::Ask;
  s_.commands.OnTriggered({Command::SpellcheckClip1, Command::tbSpellCheck}, this,
                          [this] { tbSpellClick(); });
  // Live spelling watches one document: it starts over on a new one.
  connect(&s_.editor, &ClipEditor::DocumentReplaced, this, [this] {
    if (!live_spelling_) return;
    delete live_spelling_;
    live_spelling_ = nullptr;
    ApplyLiveSpelling();
  });
}

ClipSpelling::~ClipSpelling() {
  if (loader_) loader_->wait();  // it writes into `loaded_` until it ends
  delete live_spelling_;
}

SpellChecker* ClipSpelling::spell_checker() {
  if (loader_) TakeLoadedDictionary();
  if (!spell_checker_ && !spell_checker_failed_) {
    spell_checker_ =
        WithProgramName(HunspellChecker::Open(kEnUsAffPath, kEnUsDicPath, PersonalListPath()));
    spell_checker_failed_ = !spell_checker_;
  }
  return spell_checker_.get();
}

void ClipSpelling::OpenDictionaryInTheBackground() {
  if (loader_) return;
  loaded_ = std::make_shared<std::unique_ptr<SpellChecker>>();
  loader_ = QThread::create([loaded = loaded_, personal = PersonalListPath()] {
    *loaded = HunspellChecker::Open(kEnUsAffPath, kEnUsDicPath, personal);
  });
  loader_->setParent(this);
  connect(loader_, &QThread::finished, this, [this] {
    TakeLoadedDictionary();
    ApplyLiveSpelling();
  });
  loader_->start();
}

void ClipSpelling::TakeLoadedDictionary() {
  if (!loader_) return;
  // "finished" comes just before the thread's very end: the object goes
  // only once the thread has gone.
  loader_->wait();
  delete loader_;
  loader_ = nullptr;
  // A checker put in place meanwhile stays.
  if (!spell_checker_ && !spell_checker_failed_) {
    spell_checker_ = WithProgramName(std::move(*loaded_));
    spell_checker_failed_ = !spell_checker_;
  }
  loaded_.reset();
}

void ClipSpelling::set_spell_checker(std::unique_ptr<SpellChecker> checker) {
  delete live_spelling_;
  live_spelling_ = nullptr;
  spell_checker_ = WithProgramName(std::move(checker));
  spell_checker_failed_ = false;
  ApplyLiveSpelling();
}

void ClipSpelling::tbSpellClick() {
  SpellChecker* checker = spell_checker();
  if (!checker) {
    s_.show_message(QString("The spelling dictionary %1 could not be read.").arg(kEnUsDicPath));
    return;
  }
  SpellCheckSession session(s_.editor, *checker);
  if (!session.Next()) {
    s_.show_message(kSpellCheckDone);
    return;
  }
  run_spell_dialog_(session);
}

void ClipSpelling::SpellingOptions(QWidget* owner) {
  const QString path = PersonalListPath();
  const std::optional<QStringList> words = ask_word_list_(owner, ReadPersonalWords(path));
  if (!words) return;
  if (const QString error = WritePersonalWords(path, *words); !error.isEmpty()) {
    s_.show_message(error);
    return;
  }
  ReopenDictionary();
}

void ClipSpelling::ReopenDictionary() {
  // Hunspell can take a word out only by forbidding it, which would mark
  // a dictionary word the user had also added as misspelt: a checker made
  // afresh from the new list is the exact answer.
  if (loader_) TakeLoadedDictionary();
  delete live_spelling_;
  live_spelling_ = nullptr;
  spell_checker_.reset();
  spell_checker_failed_ = false;
  ApplyLiveSpelling();
}

QString ClipSpelling::PersonalListPath() const {
  return QDir(s_.data_folder).filePath(kPersonalWordList);
}

void ClipSpelling::SetLiveSpelling(bool on) {
  live_spelling_on_ = on;
  ApplyLiveSpelling();
}

void ClipSpelling::ApplyLiveSpelling() {
  if (!live_spelling_on_) {
    delete live_spelling_;
    live_spelling_ = nullptr;
    return;
  }
  if (live_spelling_) return;
  if (!spell_checker_ && !spell_checker_failed_) {
    OpenDictionaryInTheBackground();
    return;
  }
  if (SpellChecker* checker = spell_checker_.get()) {
    live_spelling_ = new LiveSpelling(s_.editor, *checker);
  }
}

}  // namespace scrapwell
