// The category dialogs: the name box, the purge rule and the category picker.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "dialogs/tfrm_cat_props.h"
#include "dialogs/tfrm_category_name.h"
#include "dialogs/tfrm_move_clip.h"
#include "store/error_guard.h"

namespace scrapwell {
namespace {

// Refusal texts, compared verbatim against what the dialogs pass to their message callbacks.
const char kNameTooLong[] = "Category name cannot be longer than 38 characters.";
const char kNoDays[] = "Enter a number of days from 1 to 99999.";
const char kNoClips[] = "Enter a number of clips from 1 to 99999.";

// Runs `ask` (which shows a Dialog modally) and lets `act` answer the
// dialog once it is up.
template <typename Dialog, typename Ask>
auto Answer(const std::function<void(Dialog&)>& act, Ask ask) {
  // The zero-delay timer runs `act` only once the event loop turns, which first happens inside the
  // modal loop that `ask` starts. Calling `act` directly would run it before any dialog exists.
  QTimer::singleShot(0, [act] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      // Acts on the first visible dialog of the asked type only, then returns, so `act` runs at
      // most once.
      if (auto* dialog = qobject_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
        act(*dialog);
        return;
      }
    }
    // The timer found no open dialog of that type, so the test records a failure.
    ADD_FAILURE() << "no dialog open";
  });
  return ask();
}

// Fixture that collects the dialog's error texts in errors_ so tests can check them without any
// message box.
class CategoryNameDialogTest : public testing::Test {
 protected:
  TfrmCategoryName& Open(const QString& name) {
    // Each Open replaces the previous dialog, which destroys it, so a reference from an earlier
    // Open must not be used after the next one.
    dialog_ = std::make_unique<TfrmCategoryName>(
        nullptr, name, [this](const QString& text) { errors_.append(text); });
    dialog_->show();
    return *dialog_;
  }

  std::unique_ptr<TfrmCategoryName> dialog_;
  QStringList errors_;
};

TEST_F(CategoryNameDialogTest, OpensWithTheNameInTheFocusedBox) {
  TfrmCategoryName& dialog = Open("Work");
  EXPECT_EQ(dialog.windowTitle(), "Category Edit");
  EXPECT_EQ(dialog.edName->text(), "Work");
  EXPECT_EQ(dialog.focusWidget(), dialog.edName);
  EXPECT_TRUE(dialog.btnOK->isDefault());
}

TEST_F(CategoryNameDialogTest, OkAcceptsUpTo38CharactersAfterTrimming) {
  // Exactly the longest accepted length; one more "y" makes it too long.
  const QString longest(kMaxCategoryNameLength, u'x');
  // Cases show that the text is trimmed before the length check: padded 38 characters pass, blanks
  // pass as "", and 39 characters are refused with or without padding.
  const struct {
    QString typed;
    bool accepted;
    QString entered;
  } cases[] = {
      {longest, true, longest},   {"  " + longest + "\t ", true, longest},
      {" Work ", true, "Work"},   {"   ", true, ""},
      {longest + "y", false, ""}, {"  " + longest + "y  ", false, ""},
  };
  for (const auto& c : cases) {
    TfrmCategoryName& dialog = Open("old");
    dialog.edName->setText(c.typed);
    // Focus is moved to OK first so that the check on refusal proves the dialog put the focus back
    // on the name box.
    dialog.btnOK->setFocus();
    // Cleared after Open, so only the messages from this click are counted.
    errors_.clear();
    dialog.btnOK->click();
    const std::string what = c.typed.toStdString();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << what;
    EXPECT_EQ(dialog.isVisible(), !c.accepted) << what;
    // A refused name gives "" here, not the text that was typed.
    EXPECT_EQ(dialog.EnteredName(), c.entered) << what;
    if (c.accepted) {
      EXPECT_TRUE(errors_.isEmpty()) << what;
    } else {
      EXPECT_EQ(errors_, QStringList{kNameTooLong}) << what;
      EXPECT_EQ(dialog.focusWidget(), dialog.edName) << what;
    }
  }
}

TEST_F(CategoryNameDialogTest, EnterInTheBoxIsOk) {
  TfrmCategoryName& dialog = Open("old");
  dialog.edName->setText("New");
  QTest::keyClick(dialog.edName, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.EnteredName(), "New");
}

// Cancel, the close box and Escape must all give no name, even after the box was edited.
TEST_F(CategoryNameDialogTest, EveryOtherCloseGivesNoName) {
  const std::pair<const char*, std::function<void(TfrmCategoryName&)>> closers[] = {
      {"Cancel", [](TfrmCategoryName& dialog) { dialog.btnCancel->click(); }},
      {"close box", [](TfrmCategoryName& dialog) { dialog.close(); }},
      {"Escape", [](TfrmCategoryName& dialog) { QTest::keyClick(dialog.edName, Qt::Key_Escape); }},
  };
  for (const auto& [what, close] : closers) {
    TfrmCategoryName& dialog = Open("Work");
    dialog.edName->setText("Changed");
    close(dialog);
    EXPECT_FALSE(dialog.isVisible()) << what;
    EXPECT_EQ(dialog.EnteredName(), "") << what;
  }
}

TEST_F(CategoryNameDialogTest, AskReturnsTheAcceptedName) {
  // Wraps the static Ask in Answer, so `act` runs while Ask waits in its modal loop.
  const auto ask = [this](const std::function<void(TfrmCategoryName&)>& act) {
    return Answer<TfrmCategoryName>(act, [this] {
      return TfrmCategoryName::Ask(nullptr, "Work",
                                   [this](const QString& text) { errors_.append(text); });
    });
  };
  // The text is trimmed: " Home " comes back as "Home".
  EXPECT_EQ(ask([](TfrmCategoryName& dialog) {
              dialog.edName->setText(" Home ");
              dialog.btnOK->click();
            }),
            "Home");
  // Closing after editing still gives "".
  EXPECT_EQ(ask([](TfrmCategoryName& dialog) {
              dialog.edName->setText("Home");
              dialog.close();
            }),
            "");
  EXPECT_TRUE(errors_.isEmpty());
}

// Fixture for the purge-rule dialog; messages_ collects its refusal texts.
class CatPropsDialogTest : public testing::Test {
 protected:
  TfrmCatProps& Open(const QString& stored) {
    dialog_ = std::make_unique<TfrmCatProps>(
        nullptr, stored, [this](const QString& text) { messages_.append(text); });
    dialog_->show();
    return *dialog_;
  }

  std::unique_ptr<TfrmCatProps> dialog_;
  QStringList messages_;
};

// What the boxes show: which one is checked and what each number box holds.
struct Shown {
  bool never;
  bool older;
  bool keep;
  bool days_enabled;
  std::string days;
  bool clips_enabled;
  std::string clips;
  bool operator==(const Shown&) const = default;
};
// Lets gtest print both Shown values when EXPECT_EQ fails.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "never " << s.never << " older " << s.older << " keep " << s.keep << " days "
             << s.days_enabled << " '" << s.days << "' clips " << s.clips_enabled << " '" << s.clips
             << "'";
}
Shown ShownBy(const TfrmCatProps& dialog) {
  return {dialog.cbNever->isChecked(),         dialog.cbOlder->isChecked(),
          dialog.cbKeep->isChecked(),          dialog.edDays->isEnabled(),
          dialog.edDays->text().toStdString(), dialog.edClips->isEnabled(),
          dialog.edClips->text().toStdString()};
}

// The first letter of the stored rule picks the box: D checks "older" and fills the days, L checks
// "keep" and fills the clips. Digits that do not parse, such as "Dabc" and "D-0005", keep the box
// checked but leave it empty. N, an unknown letter or an empty string all fall back to "never".
TEST_F(CatPropsDialogTest, BoxesShowTheStoredRuleAndFollowClicks) {
  // A null member pointer marks a case with no click.
  QCheckBox* TfrmCatProps::*const kNone = nullptr;
  // The "never" state: only cbNever checked and both number boxes disabled and empty.
  const Shown never{true, false, false, false, "", false, ""};
  const struct {
    const char* stored;
    QCheckBox* TfrmCatProps::*clicked;
    Shown expected;
  } cases[] = {
      {"D00030", kNone, {false, true, false, true, "30", false, ""}},
      {"D00007", kNone, {false, true, false, true, "7", false, ""}},
      {"L00100", kNone, {false, false, true, false, "", true, "100"}},
      {"L00250", kNone, {false, false, true, false, "", true, "250"}},
      {"Dabc", kNone, {false, true, false, true, "", false, ""}},
      {"D-0005", kNone, {false, true, false, true, "", false, ""}},
      {"N00000", kNone, never},
      {"X00030", kNone, never},
      {"", kNone, never},
      // Checking a box fills its number with the default and empties the other.
      {"N00000", &TfrmCatProps::cbOlder, {false, true, false, true, "30", false, ""}},
      {"L00250", &TfrmCatProps::cbOlder, {false, true, false, true, "30", false, ""}},
      {"D00007", &TfrmCatProps::cbKeep, {false, false, true, false, "", true, "100"}},
      {"L00250", &TfrmCatProps::cbNever, never},
      {"D00007", &TfrmCatProps::cbNever, never},
      // Unchecking changes nothing else.
      {"D00007", &TfrmCatProps::cbOlder, {false, false, false, true, "7", false, ""}},
      {"N00000", &TfrmCatProps::cbNever, {false, false, false, false, "", false, ""}},
  };
  for (const auto& c : cases) {
    TfrmCatProps& dialog = Open(c.stored);
    std::string what = c.stored;
    if (c.clicked) {
      (dialog.*c.clicked)->click();
      what += ", clicked " + (dialog.*c.clicked)->text().toStdString();
    }
    EXPECT_EQ(ShownBy(dialog), c.expected) << what;
  }
}

// The value is the letter followed by five digits. Typed "7" becomes "D00007", and "123456" keeps
// its first five digits as "L12345". "000007" keeps "00000", which is refused like an empty box or
// 0.
TEST_F(CatPropsDialogTest, OkStoresTheRuleOrRefusesANumberThatPurgesAll) {
  // A null `focused` marks a case that must be accepted.
  QLineEdit* TfrmCatProps::*const kAccepted = nullptr;
  const struct {
    const char* what;
    const char* stored;
    std::function<void(TfrmCatProps&)> change;
    const char* value;
    // Refused: the message and the box that gets the focus.
    const char* message;
    QLineEdit* TfrmCatProps::*focused;
  } cases[] = {
      {"days typed", "D00030",
       [](TfrmCatProps& d) {
         // Cleared, then typed key by key, so the value is taken from real keystrokes and not from
         // setText.
         d.edDays->clear();
         QTest::keyClicks(d.edDays, "7");
       },
       "D00007", nullptr, kAccepted},
      {"six digits keep five", "L00100", [](TfrmCatProps& d) { d.edClips->setText("123456"); },
       "L12345", nullptr, kAccepted},
      {"unchanged", "L00250", [](TfrmCatProps&) {}, "L00250", nullptr, kAccepted},
      {"checked with its default", "N00000", [](TfrmCatProps& d) { d.cbKeep->click(); }, "L00100",
       nullptr, kAccepted},
      {"never", "D00030", [](TfrmCatProps& d) { d.cbNever->click(); }, "N00000", nullptr,
       kAccepted},
      {"nothing checked", "D00030", [](TfrmCatProps& d) { d.cbOlder->click(); }, "N00000", nullptr,
       kAccepted},
      {"garbage stored", "?", [](TfrmCatProps&) {}, "N00000", nullptr, kAccepted},
      {"clips empty", "L00100", [](TfrmCatProps& d) { d.edClips->clear(); }, "L00000", kNoClips,
       &TfrmCatProps::edClips},
      {"clips 0", "L00100", [](TfrmCatProps& d) { d.edClips->setText("0"); }, "L00000", kNoClips,
       &TfrmCatProps::edClips},
      {"clips 00000", "L00100", [](TfrmCatProps& d) { d.edClips->setText("00000"); }, "L00000",
       kNoClips, &TfrmCatProps::edClips},
      {"zero in the stored five", "L00100", [](TfrmCatProps& d) { d.edClips->setText("000007"); },
       "L00000", kNoClips, &TfrmCatProps::edClips},
      {"days 0", "D00030", [](TfrmCatProps& d) { d.edDays->setText("0"); }, "D00000", kNoDays,
       &TfrmCatProps::edDays},
      {"stored days not a number", "Dxy", [](TfrmCatProps&) {}, "D00000", kNoDays,
       &TfrmCatProps::edDays},
  };
  for (const auto& c : cases) {
    TfrmCatProps& dialog = Open(c.stored);
    c.change(dialog);
    // The value is read before OK, so it is checked even for cases that OK then refuses.
    EXPECT_EQ(dialog.PurgeOptionValue(), c.value) << c.what;
    // Focus is put on OK so that a refusal visibly moves it to the faulty box.
    dialog.btnOK->setFocus();
    messages_.clear();
    dialog.btnOK->click();
    if (!c.focused) {
      EXPECT_TRUE(messages_.isEmpty()) << c.what;
      EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
      EXPECT_FALSE(dialog.isVisible()) << c.what;
    } else {
      EXPECT_EQ(messages_, QStringList{c.message}) << c.what;
      EXPECT_TRUE(dialog.isVisible()) << c.what;
      EXPECT_EQ(dialog.focusWidget(), dialog.*c.focused) << c.what;
    }
  }
}

// The stored letter decides which number box is enabled, and only that box is tested.
TEST_F(CatPropsDialogTest, NumberBoxesTakeDigitsOnly) {
  for (const char* stored : {"D00030", "L00100"}) {
    TfrmCatProps& dialog = Open(stored);
    QLineEdit* box = dialog.edDays->isEnabled() ? dialog.edDays : dialog.edClips;
    box->clear();
    // Typed key by key, only 1 and 2 get in; the letter, sign and spaces are dropped.
    QTest::keyClicks(box, "1a-2 +");
    // As pasted: a letter or a digit of another script keeps all of it out.
    box->insert("4b");
    box->insert("３");
    // Only the two typed digits remain.
    EXPECT_EQ(box->text(), "12") << stored;
  }
}

TEST_F(CatPropsDialogTest, CancelAndAskWithoutOkStoreNothing) {
  TfrmCatProps& dialog = Open("D00030");
  // The change is made before Cancel to show that Cancel gives Rejected even though the rule was
  // edited.
  dialog.cbKeep->click();
  dialog.btnCancel->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());

  // Ask gives the value on OK and std::nullopt for the close box or Escape, even after an edit.
  const auto ask = [this](const std::function<void(TfrmCatProps&)>& act) {
    return Answer<TfrmCatProps>(act, [this] {
      return TfrmCatProps::Ask(nullptr, "D00030",
                               [this](const QString& text) { messages_.append(text); });
    });
  };
  EXPECT_EQ(ask([](TfrmCatProps& d) {
              EXPECT_EQ(d.windowTitle(), "Category Properties");
              d.edDays->setText("14");
              d.btnOK->click();
            }),
            "D00014");
  EXPECT_EQ(ask([](TfrmCatProps& d) {
              d.edDays->setText("14");
              d.close();
            }),
            std::nullopt);
  EXPECT_EQ(ask([](TfrmCatProps& d) { QTest::keyClick(d.edDays, Qt::Key_Escape); }), std::nullopt);
}

// Fixture that routes the global error reporter into errors_ during each test. TearDown clears the
// reporter so nothing calls into a destroyed fixture later.
class MoveClipPickerTest : public testing::Test {
 protected:
  void SetUp() override {
    SetErrorReporter([this](const QString& text) { errors_.append(text); });
  }
  void TearDown() override { SetErrorReporter({}); }

  TfrmMoveClip& Open(std::function<void(const QTreeWidgetItem&)> chosen) {
    // The fill callback builds Scrapwell > Work > Deep, with a second column holding a number for
    // each item.
    picker_ = std::make_unique<TfrmMoveClip>(
        nullptr, "Move to Category",
        [](QTreeWidget& tree) {
          tree.setColumnCount(2);
          auto* root = new QTreeWidgetItem(QStringList{"Scrapwell", "1"});
          auto* work = new QTreeWidgetItem(root, QStringList{"Work", "2"});
          new QTreeWidgetItem(work, QStringList{"Deep", "3"});
          tree.addTopLevelItem(root);
        },
        std::move(chosen));
    picker_->show();
    // The window must be on screen before visualItemRect and the mouse events in DoubleClick can
    // reach the tree.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(picker_.get()));
    return *picker_;
  }
  // "Work", the first child of the only top-level item.
  QTreeWidgetItem* Work() { return picker_->tvCategories->topLevelItem(0)->child(0); }
  void DoubleClick(QTreeWidgetItem* item) {
    QTreeWidget* tree = picker_->tvCategories;
    // The centre of the item's rectangle, in viewport coordinates, where the clicks land.
    const QPoint at = tree->visualItemRect(item).center();
    // A widget gets the second press of a double-click as the double-click
    // event alone, after the first click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  std::unique_ptr<TfrmMoveClip> picker_;
  QStringList errors_;
};

// The picker has a fixed 150 by 155 size and the tree fills all of it. Only the root starts
// expanded.
TEST_F(MoveClipPickerTest, ShowsTheFilledTreeWithTheRootExpanded) {
  TfrmMoveClip& picker = Open({});
  EXPECT_EQ(picker.windowTitle(), "Move to Category");
  EXPECT_EQ(picker.windowType(), Qt::Tool);
  EXPECT_EQ(picker.size(), QSize(150, 155));
  EXPECT_EQ(picker.tvCategories->geometry(), picker.rect());
  EXPECT_TRUE(picker.tvCategories->isHeaderHidden());
  ASSERT_EQ(picker.tvCategories->topLevelItemCount(), 1);
  EXPECT_EQ(picker.tvCategories->columnCount(), 2);
  EXPECT_TRUE(picker.tvCategories->topLevelItem(0)->isExpanded());
  EXPECT_FALSE(Work()->isExpanded());
}

TEST_F(MoveClipPickerTest, DoubleClickHandsTheItemOverAndCloses) {
  const QTreeWidgetItem* chosen = nullptr;
  TfrmMoveClip& picker = Open([&](const QTreeWidgetItem& item) { chosen = &item; });
  DoubleClick(Work());
  // The pointer comparison shows that the callback gets the tree's own item, not a copy.
  EXPECT_EQ(chosen, Work());
  EXPECT_EQ(picker.result(), QDialog::Accepted);
  EXPECT_FALSE(picker.isVisible());
}

// An exception thrown by the choice callback is passed to the error reporter with its text, and
// the picker still closes.
TEST_F(MoveClipPickerTest, ClosesAlsoWhenTheChoiceFails) {
  TfrmMoveClip& picker =
      Open([](const QTreeWidgetItem&) { throw std::runtime_error("disk full"); });
  DoubleClick(Work());
  EXPECT_EQ(errors_.size(), 1);
  EXPECT_TRUE(errors_.value(0).contains("disk full")) << errors_.value(0).toStdString();
  EXPECT_FALSE(picker.isVisible());
}

}  // namespace
}  // namespace scrapwell
