// Moving the clip database in the real program: Tools → Options, the
// Advanced page's data location chosen in Qt's folder dialog, then OK. The
// controls are found over the accessibility bus and clicked with the pointer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "e2e/accessibility_reader.h"
#include "e2e/accessible_desktop_test.h"
#include "e2e/desktop_session.h"
#include "e2e/foreign_window.h"
#include "platform/x11/ini_registry.h"

namespace scrapwell::e2e {
namespace {

class DataFolderMoveTest : public AccessibleDesktopTest {
 protected:
  void SetUp() override { StartDesktopWithClips({"alpha words", "beta words", "gamma words"}); }

  void StartProgram() {
    program_ = session_.StartAccessibleProgram();
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
    main_window_ = session_.MainWindowId();
  }

  void Keys(const QStringList& arguments) const { session_.Run("xdotool", arguments); }
  QString WindowNamed(const QString& title) const { return session_.WindowNamed(title); }
  void Activate(const QString& window) const { session_.Activate(window); }

  // Clicks the control named `name` in the window titled `title` once the
  // accessibility bus shows it there.
  void Click(const QString& title, const QString& name) const {
    const AccessibilityReader reader(bus_);
    QRect rect;
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      rect = reader.ScreenRectOf(title, name);
      return rect.width() > 0;
    })) << "no \""
        << name.toStdString() << "\" in \"" << title.toStdString() << "\"";
    Keys({"mousemove", "--sync", QString::number(rect.center().x()),
          QString::number(rect.center().y())});
    Keys({"click", "1"});
  }

  // Tools → Options, the Advanced page, `folder` typed into the folder
  // dialog, then OK.
  void ChooseDataFolder(const QString& folder) {
    Activate(main_window_);
    Keys({"key", "alt+t"});
    QThread::msleep(300);  // the menu opens
    Keys({"key", "o"});    // "&Options ..."
    QString options;
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      return !(options = WindowNamed("Options")).isEmpty();
    })) << "no Options dialog";
    Activate(options);
    Click("Options", "Advanced");
    Click("Options", "Choose Data Location");
    QString picker;
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      return !(picker = WindowNamed("Data Location")).isEmpty();
    })) << "no folder dialog";
    // The folder's path in the dialog's name box; Return there takes it. A
    // Return that only closes the box's completion list is followed by another.
    Activate(picker);
    QThread::msleep(300);
    Keys({"key", "ctrl+a"});
    Keys({"type", "--delay", "5", folder});
    bool closed = false;
    for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
      QThread::msleep(500);
      Activate(picker);
      Keys({"key", "Return"});
      closed = DesktopSession::WaitFor([&] { return WindowNamed("Data Location").isEmpty(); },
                                       std::chrono::seconds(2));
    }
    ASSERT_TRUE(closed) << "the folder dialog did not take " << folder.toStdString();
    Activate(options);
    Click("Options", "OK");
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return WindowNamed("Options").isEmpty(); }))
        << "the Options dialog stayed open";
  }

  // The text of the program's message box, once one shows; empty when none
  // shows within `wait`.
  QString MessageShown(std::chrono::milliseconds wait = std::chrono::seconds(10)) const {
    const AccessibilityReader reader(bus_);
    QString message;
    DesktopSession::WaitFor(
        [&] {
          for (const QString& name : reader.NamesInWindow("Scrapwell")) {
            if (name.startsWith("Cannot move")) message = name;
          }
          return !message.isEmpty();
        },
        wait);
    return message;
  }

  // Copies `text` from another program's window and waits until the clip
  // is in the database at `path`.
  void CopyInto(const QString& path, const QString& text) {
    if (!source_) {
      source_ = std::make_unique<ForeignWindow>(session_.display(), "notes.txt - Editor");
    }
    Activate(source_->id());
    session_.CopyText(text);
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      return session_.ReadDatabase(
                 path, "SELECT COUNT(*) FROM CLIPDATA WHERE Name='" + text + "'") == "1";
    })) << "not stored in "
        << path.toStdString() << ": " << text.toStdString();
  }

  QString ClipIds(const QString& path) const {
    return session_.ReadDatabase(
        path, "SELECT group_concat(id) FROM (SELECT ROWID AS id FROM CLIPDATA ORDER BY 1)");
  }
  QString StoredDataDir() const {
    return IniRegistry(session_.RegistryPath())
        .ReadString(RegistryRoot::CurrentUser, "Software\\VORNEX\\Scrapwell\\Settings", "DataDir")
        .value_or(QString());
  }
  QString InHome(const QString& name) const { return session_.home() + "/" + name; }
  QString Md5(const QString& path) const {
    return session_.Run("md5sum", {path}).section(' ', 0, 0);
  }

  std::unique_ptr<ForeignWindow> source_;
  QString main_window_;
};

TEST_F(DataFolderMoveTest, TheDatabaseMovesWithEveryClipAndCapturesFollowItAfterARestart) {
  const QString old_path = session_.DatabasePath();
  const QString ids = ClipIds(old_path);
  ASSERT_EQ(ids.split(',').size(), 4);  // the welcome clip and three more
  const QString target = InHome("moved clips");
  ASSERT_TRUE(QDir().mkpath(target));
  const QString new_path = target + "/scrapwell.db3";
  StartProgram();

  ChooseDataFolder(target);
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !QFile::exists(old_path); }))
      << "the old database is still there";
  EXPECT_EQ(MessageShown(std::chrono::milliseconds(500)), "");
  EXPECT_EQ(ClipIds(new_path), ids);
  EXPECT_EQ(session_.Run("sqlite3", {"-readonly", new_path, "PRAGMA integrity_check"}), "ok");
  EXPECT_EQ(QDir::fromNativeSeparators(StoredDataDir()), target);
  CopyInto(new_path, "copied after the move");

  DesktopSession::SendSigterm(*program_);
  ASSERT_TRUE(program_->waitForFinished(30000));
  StartProgram();
  CopyInto(new_path, "copied after a restart");
  EXPECT_FALSE(QFile::exists(old_path));
  EXPECT_EQ(ClipIds(new_path).split(',').size(), 6);
}

TEST_F(DataFolderMoveTest, RefusedMovesLeaveBothFilesAndCaptureGoesOn) {
  const QString old_path = session_.DatabasePath();
  const QString ids = ClipIds(old_path);
  // Another program's database where ours would go.
  const QString taken = InHome("taken");
  ASSERT_TRUE(QDir().mkpath(taken));
  session_.Run("sqlite3", {taken + "/scrapwell.db3",
                           "CREATE TABLE notes(text); "
                           "INSERT INTO notes VALUES ('theirs');"});
  const QString taken_md5 = Md5(taken + "/scrapwell.db3");
  ASSERT_FALSE(taken_md5.isEmpty());
  // A folder nothing can be written into, even by the superuser the tests
  // may run as: the name the copy is made under is taken by a folder.
  const QString blocked = InHome("blocked");
  ASSERT_TRUE(QDir().mkpath(blocked + "/scrapwell.db3.part"));
  // The data folder itself under another name.
  const QString alias = InHome("alias");
  ASSERT_TRUE(QFile::link(QFileInfo(old_path).absolutePath(), alias));
  StartProgram();
  const QString data_dir = StoredDataDir();

  struct Case {
    QString folder;
    QString message;  // "" when nothing is said
  };
  const Case cases[] = {
      {taken, "Cannot move the clip database to " + taken + ": a clip database is already there"},
      {blocked, "Cannot move the clip database to " + blocked + ": "},
      {alias, ""},
  };
  int copies = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    ChooseDataFolder(c.folder);
    const QString message = MessageShown(c.message.isEmpty() ? std::chrono::milliseconds(1500)
                                                             : std::chrono::milliseconds(10000));
    EXPECT_TRUE(c.message.isEmpty() ? message.isEmpty() : message.startsWith(c.message))
        << message.toStdString();
    if (const QString box = session_.MessageBoxId(main_window_); !box.isEmpty()) {
      Activate(box);
      Keys({"key", "Return"});
      ASSERT_TRUE(
          DesktopSession::WaitFor([&] { return session_.MessageBoxId(main_window_).isEmpty(); }));
    }
    EXPECT_TRUE(QFile::exists(old_path));
    EXPECT_EQ(StoredDataDir(), data_dir);
    CopyInto(old_path, QString("still captured %1").arg(++copies));
  }
  EXPECT_EQ(Md5(taken + "/scrapwell.db3"), taken_md5);
  EXPECT_FALSE(QFile::exists(blocked + "/scrapwell.db3"));
  EXPECT_TRUE(ClipIds(old_path).startsWith(ids + ","));
}

}  // namespace
}  // namespace scrapwell::e2e
