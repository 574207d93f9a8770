// The spelling options: the user's own words, listed in order, added to
// and taken out, and given back only after OK.
#include "dialogs/tfrm_spelling_options.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

namespace scrapwell {
namespace {

// Opens the dialog modally through Ask, lets `act` work it once it is up,
// and returns what Ask gave.
std::optional<QStringList> AskWith(const QStringList& words,
                                   const std::function<void(TfrmSpellingOptions&)>& act) {
  // Fires inside the modal loop that Ask starts, so `act` finds the dialog shown; `act` has to
  // close it for Ask to return.
  QTimer::singleShot(0, [act] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* dialog = qobject_cast<TfrmSpellingOptions*>(widget);
          dialog && dialog->isVisible()) {
        act(*dialog);
        return;
      }
    }
    ADD_FAILURE() << "no dialog open";
  });
  // Returns the word list only after OK and nothing on any other close, as
  // EveryOtherCloseGivesNothing checks.
  return TfrmSpellingOptions::Ask(nullptr, words);
}

// Puts `text` in the word box (a tab typed there would move the focus).
void Type(TfrmSpellingOptions& dialog, const QString& text) { dialog.edWord->setText(text); }

TEST(SpellingOptionsTest, ListsTheWordsInOrderWithoutRegardToCase) {
  // The list is ordered without regard to case, and the two spellings of banana are both kept.
  TfrmSpellingOptions dialog(nullptr, {"cherry", "Banana", "apple", "banana"});
  EXPECT_EQ(dialog.windowTitle(), "Spelling Options");
  EXPECT_EQ(dialog.Words(), QStringList({"apple", "Banana", "banana", "cherry"}));
  // With nothing selected and the box empty, neither button is enabled.
  EXPECT_FALSE(dialog.btnRemove->isEnabled());
  EXPECT_FALSE(dialog.btnAdd->isEnabled());
}

TEST(SpellingOptionsTest, AddTakesOneNewWordOnly) {
  const struct {
    const char* typed;
    bool taken;
  } cases[] = {
      {"Zorblax", true},    {"  Quux  ", true},  // trimmed
      {"two words", false}, {"tab\tword", false}, {"", false},
      {"   ", false},       {"apple", false},  // listed already
      {"Apple", true},                         // case counts
  };
  for (const auto& c : cases) {
    TfrmSpellingOptions dialog(nullptr, {"apple"});
    Type(dialog, c.typed);
    EXPECT_EQ(dialog.btnAdd->isEnabled(), c.taken) << c.typed;
    // Clicking a disabled Add does nothing, so the count stays at 1.
    dialog.btnAdd->click();
    EXPECT_EQ(dialog.Words().size(), c.taken ? 2 : 1) << c.typed;
    if (c.taken) {
      EXPECT_TRUE(dialog.Words().contains(QString(c.typed).trimmed())) << c.typed;
      // A taken word empties the box.
      EXPECT_EQ(dialog.edWord->text(), "") << c.typed;
    }
  }
}

TEST(SpellingOptionsTest, ReturnInTheBoxAddsAndOtherwiseIsOk) {
  const std::optional<QStringList> words = AskWith({"apple"}, [](TfrmSpellingOptions& dialog) {
    Type(dialog, "Zorblax");
    // With text in the box, Return adds the word and leaves the dialog open.
    QTest::keyClick(dialog.edWord, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    // The box is empty now: Return is OK.
    QTest::keyClick(dialog.edWord, Qt::Key_Return);
  });
  // The added word is placed in order: apple before Zorblax.
  EXPECT_EQ(words, QStringList({"apple", "Zorblax"}));
}

TEST(SpellingOptionsTest, RemoveTakesOutEverySelectedWord) {
  const std::optional<QStringList> words =
      AskWith({"apple", "banana", "cherry", "date"}, [](TfrmSpellingOptions& dialog) {
        dialog.lstWords->item(0)->setSelected(true);
        dialog.lstWords->item(2)->setSelected(true);
        ASSERT_TRUE(dialog.btnRemove->isEnabled());
        dialog.btnRemove->click();
        // Removing the selected words leaves nothing selected, so Remove is disabled again.
        EXPECT_FALSE(dialog.btnRemove->isEnabled());
        dialog.btnOK->click();
      });
  EXPECT_EQ(words, QStringList({"banana", "date"}));
}

TEST(SpellingOptionsTest, EveryOtherCloseGivesNothing) {
  const std::pair<const char*, std::function<void(TfrmSpellingOptions&)>> closers[] = {
      {"Cancel", [](TfrmSpellingOptions& dialog) { dialog.btnCancel->click(); }},
      {"close box", [](TfrmSpellingOptions& dialog) { dialog.close(); }},
      {"Escape",
       [](TfrmSpellingOptions& dialog) { QTest::keyClick(dialog.edWord, Qt::Key_Escape); }},
  };
  for (const auto& [what, close] : closers) {
    const std::optional<QStringList> words =
        AskWith({"apple"}, [close = close](TfrmSpellingOptions& dialog) {
          // A word is added before each close, so the empty result shows the change is dropped.
          Type(dialog, "Zorblax");
          dialog.btnAdd->click();
          close(dialog);
        });
    EXPECT_EQ(words, std::nullopt) << what;
  }
}

}  // namespace
}  // namespace scrapwell
