/*
 * Test fixture that starts a main window over a store in a temporary folder. It supplies a fake
 * registry and shell, and, unless real_boxes_ is set, message and question boxes that answer at
 * once, the question always with yes. SetUp adds a "Work" category under the tree's first
 * top-level item and selects it, which fills the list. Tests then insert rows with AddClip or raw
 * SQL, call FillClipList, and drive or inspect the list through model(), selection() and named
 * actions. The ids of the default category, the Trash and Work are kept so tests can check where
 * clips end up.
 */
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QTreeWidget>

#include "clips/clip_session.h"
#include "mainwindow/common/category_tree_widget.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/list/clip_list_view.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shell.h"
#include "store/category_statements.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "support/actions.h"
#include "support/temp_folder.h"

namespace scrapwell {

// A started main window on a fresh store, with an empty category "Work"
// (beside the default category and the Trash) shown in the list.
class ClipListTest : public TempFolderTest {
 protected:
  void SetUp() override {
    shell_ = std::make_unique<FakeShell>(folder(), folder());
    StartupServices services;
    services.resolve_data_folder = [this] { return folder(); };
    services.registry = &registry_;
    services.shell = shell_.get();
    // A subclass sets real_boxes_ before calling SetUp to keep the window's own boxes.
    if (!real_boxes_) {
      window_.set_message_box([](const QString&) {});
      window_.set_question_box([](const QString&) { return true; });
    }
    window_.FormCreate(services);
    // The session holds these ids as text, so they are read back as numbers for comparing with SQL
    // results.
    default_id_ = window_.session().categories.default_cat_id.toLongLong();
    trash_id_ = window_.session().categories.trash_cat_id.toLongLong();
    work_id_ = CreateCategory(store(), 0, "Work");
    // CreateCategory only writes the store, so the tree node is added here by hand, with its id in
    // kCategoryIdRole so that selecting it finds the category.
    auto* work = new QTreeWidgetItem(window_.etCategories->topLevelItem(0), {"Work"});
    work->setData(0, kCategoryIdRole, work_id_);
    Show(work_id_);
  }

  ClipStore& store() { return *window_.store(); }
  ClipList& list() { return window_.clip_list(); }
  ClipListModel& model() { return list().model(); }
  QItemSelectionModel& selection() { return *window_.lstDetails->selectionModel(); }

  // Selects the category's node, which fills the list.
  void Show(qint64 category_id) {
    window_.etCategories->setCurrentItem(FindCategoryItem(window_.etCategories, category_id));
  }

  qint64 AddClip(qint64 category_id, const QString& name, const QString& type = kClipTypeText,
                 const QString& url = {}, qint64 size = 5,
                 const QString& date = "03/04/2011 15:04:05") {
    ClipRecord record;
    record.category_id = category_id;
    record.name = name;
    record.size = size;
    record.date = date;
    record.window = "Editor";
    record.type = type;
    record.url = url;
    // The payload names its clip, for example "payload of a", so tests can tell payloads apart.
    return InsertClip(store(), record, "payload of " + name.toUtf8());
  }
  void SetHotkey(qint64 clip_id, const QVariant& hotkey_chars) {
    // A null QVariant stores SQL NULL, which stays distinct from an empty string.
    if (hotkey_chars.isNull()) {
      store().ExecSQL("UPDATE CLIPDATA SET HotkeyChars=NULL WHERE ROWID=?;", {clip_id});
    } else {
      store().ExecSQL("UPDATE CLIPDATA SET HotkeyChars=? WHERE ROWID=?;",
                      {hotkey_chars.toString(), clip_id});
    }
  }

  QString Cell(int row, int column) { return model().index(row, column).data().toString(); }
  QStringList Column(int column) {
    QStringList cells;
    for (int row = 0; row < model().rowCount(); ++row) cells.append(Cell(row, column));
    return cells;
  }
  void SelectRows(std::initializer_list<int> rows) {
    selection().clearSelection();
    for (int row : rows) {
      // Each row is added with Select|Rows and also made current, so the last row listed ends up
      // current.
      selection().setCurrentIndex(model().index(row, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  }
  bool Enabled(const char* action) { return ActionNamed(window_, action)->isEnabled(); }
  int ClipsIn(qint64 category_id) {
    SqlQuery query = store().Query("SELECT COUNT(*) FROM CLIPDATA WHERE CatID=?;", {category_id});
    // -1 marks a query that returned no row.
    return query.Next() ? static_cast<int>(query.Int64(0)) : -1;
  }

  // The window's own message and question boxes, not answers of the test's.
  bool real_boxes_ = false;
  FakeRegistry registry_;
  std::unique_ptr<FakeShell> shell_;
  // session_ must come before window_, because the window is constructed from it and members are
  // built in declaration order.
  ClipSession session_;
  TfrmMain window_{session_};
  qint64 default_id_ = 0;
  qint64 trash_id_ = 0;
  qint64 work_id_ = 0;
};

}  // namespace scrapwell
