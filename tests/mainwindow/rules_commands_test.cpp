// "Filter Selected Clips" on its own: the rules commands made from their
// services, with a stand-in for the clip list's selection.
#include "mainwindow/commands/rules_commands.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "clips/clip_session.h"
#include "mainwindow/common/clip_selection.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "store/category_statements.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "store/error_guard.h"
#include "store/rule_records.h"
#include "store/schema.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

// The rows a list would have selected, in list order.
class SelectedRows : public ClipSelection {
 public:
  std::vector<ClipRow> rows;
  qint64 category_id = 0;

  int SelectedRow() const override { return rows.empty() ? -1 : 0; }
  qint64 SelectedClipId() const override { return rows.empty() ? 0 : rows.front().id; }
  std::optional<ClipRow> SelectedClip() const override {
    if (rows.empty()) return std::nullopt;
    return rows.front();
  }
  std::vector<ClipRow> SelectedClips() const override { return rows; }
  std::vector<qint64> SelectedClipIds() const override {
    std::vector<qint64> ids;
    for (const ClipRow& row : rows) ids.push_back(row.id);
    return ids;
  }
  qint64 CurrentCategoryId() const override { return category_id; }
};

class RulesCommandsTest : public TempFolderTest {
 protected:
  void SetUp() override {
    session_.store = std::make_unique<ClipStore>(PathOf("scrapwell.db3"));
    CreateOrUpgradeSchema(*session_.store, nullptr);
    work_ = CreateCategory(store(), 0, "Work");
    filed_ = CreateCategory(store(), 0, "Filed");
    session_.categories.default_cat_id = QString::number(CreateCategory(store(), 0, "Default"));
    selection_.category_id = work_;
    // The list turns the command on while clips are selected.
    commands_[Command::mnuProcessRules].setEnabled(true);
    rules_ = std::make_unique<RulesCommands>(RulesCommandsServices{
        session_, state_, commands_, selection_, [this] { events_.append("write back"); }, owner_,
        [](QTreeWidget&) {}, [](QTreeWidget&, QTreeWidgetItem*) { return nullptr; },
        [](const QString&) {}, [](const QString&) {}});
    QObject::connect(rules_.get(), &RulesCommands::ClipsMoved,
                     [this](const std::vector<qint64>& ids) {
                       events_.append(QString("moved %1").arg(ids.size()));
                     });
    // Clips from the editor go to "Filed"; the rest stay where they are.
    InsertRule(store(), {"to filed", "1", "0", "editor", "-", "-", "", "0", QString::number(filed_),
                         "0", "", "", ""});
    WriteRuleOrder(store(), {"to filed"});
  }
  ClipStore& store() { return *session_.store; }
  // A clip of "Work" copied in `window`, selected in the list.
  qint64 Select(const QString& name, const QString& window) {
    ClipRecord record;
    record.category_id = work_;
    record.name = name;
    record.window = window;
    record.type = kClipTypeText;
    ClipRow row;
    row.id = InsertClip(store(), record, name.toUtf8());
    row.name = name;
    row.window = window;
    row.type = kClipTypeText;
    selection_.rows.push_back(row);
    return row.id;
  }
  qint64 CategoryOf(qint64 clip_id) {
    SqlQuery query = store().Query("SELECT CatID FROM CLIPDATA WHERE ROWID=?", {clip_id});
    return query.Next() ? query.Int64(0) : -1;
  }

  ClipSession session_;
  MainState state_;
  CommandSet commands_;
  QWidget owner_;
  SelectedRows selection_;
  std::unique_ptr<RulesCommands> rules_;
  QStringList events_;
  qint64 work_ = 0, filed_ = 0;
};

// The edits of the shown clip are written first; the list hears of the
// moves made, and only then of a failure, which keeps the moves before it.
TEST_F(RulesCommandsTest, FilterMovesWhatTheRulesSayAndReportsMovesBeforeAFailure) {
  const qint64 first = Select("first", "Editor");
  const qint64 stays = Select("stays", "Terminal");
  const qint64 refused = Select("refused", "Editor");
  const qint64 after = Select("after", "Editor");
  store().ExecSQL(
      "CREATE TRIGGER refuse BEFORE UPDATE ON CLIPDATA WHEN OLD.Name='refused' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  SetErrorReporter([this](const QString& message) { events_.append(message); });
  commands_[Command::mnuProcessRules].trigger();
  SetErrorReporter(nullptr);

  EXPECT_EQ(events_, QStringList({"write back", "moved 1", "SQLite Error 19 - refused"}));
  EXPECT_EQ(CategoryOf(first), filed_);
  EXPECT_EQ(CategoryOf(stays), work_);
  EXPECT_EQ(CategoryOf(refused), work_);
  EXPECT_EQ(CategoryOf(after), work_);
}

TEST_F(RulesCommandsTest, NothingHappensWithoutASelectionOrWithTheRulesOff) {
  commands_[Command::mnuProcessRules].trigger();
  EXPECT_TRUE(events_.isEmpty());
  const qint64 clip = Select("clip", "Editor");
  state_.rules_enabled = false;
  commands_[Command::mnuProcessRules].trigger();
  EXPECT_TRUE(events_.isEmpty());
  EXPECT_EQ(CategoryOf(clip), work_);
}

}  // namespace
}  // namespace scrapwell
