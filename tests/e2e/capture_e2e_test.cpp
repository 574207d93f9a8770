// Copies made by other X11 programs become clips of the real program.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <cstdio>

#include "e2e/desktop_session.h"
#include "e2e/foreign_window.h"
#include "e2e/window_ping.h"
#include "support/image_file.h"

namespace scrapwell::e2e {
namespace {

QString OwnerTool() { return CLIPBOARD_OWNER_TOOL; }

struct Clip {
  QString name, size, date, window, type, url, notes, payload_start;
  int payload_size = -1;
};

class CaptureTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Start()) << session_.error().toStdString(); }
  void TearDown() override {
    for (auto& owner : owners_) {
      if (owner->state() != QProcess::NotRunning) owner->kill();
      owner->waitForFinished(2000);
    }
    if (program_ && program_->state() != QProcess::NotRunning) {
      DesktopSession::SendSigterm(*program_);
      program_->waitForFinished(10000);
    }
  }

  // Starts the program, waits for its window and puts `source_title`, a
  // window of another program, in front.
  void StartProgram(const QString& source_title = "notes.txt - Editor") {
    program_ = session_.StartProgram();
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
    source_ = std::make_unique<ForeignWindow>(session_.display(), source_title);
    ActivateSource();
  }

  void ActivateSource() {
    session_.Run("xdotool", {"windowactivate", "--sync", source_->id()});
    ASSERT_TRUE(DesktopSession::WaitFor(
        [&] { return session_.Run("xdotool", {"getactivewindow"}) == source_->id(); }));
  }

  // The captured clips (the welcome clip of a first start left out), oldest
  // first. Read without taking a lock: a reader's lock would make the
  // program's next write fail while copies keep coming.
  QList<Clip> Clips() {
    const QString out = session_.Run(
        "sqlite3",
        {"-separator", QString(QChar(0x1f)), "-newline", QString(QChar(0x1e)),
         "file:" + session_.DatabasePath() + "?immutable=1",
         "SELECT c.Name,c.Size,c.Date,c.Window,c.Type,c.URL,c.Notes,hex(substr(b.ITEM,1,2)),"
         "length(b.ITEM) FROM CLIPDATA c LEFT JOIN BLOBS b ON b.ClipID=c.ROWID "
         "WHERE c.Name<>'Welcome to Scrapwell' ORDER BY c.ROWID"});
    QList<Clip> clips;
    for (const QString& row : out.split(QChar(0x1e), Qt::SkipEmptyParts)) {
      const QStringList f = row.split(QChar(0x1f));
      if (f.size() < 9) continue;
      clips.append({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8].toInt()});
    }
    return clips;
  }

  // Waits until `count` clips were captured; the clips then.
  QList<Clip> WaitForClips(int count,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QList<Clip> clips;
    DesktopSession::WaitFor(
        [&] {
          clips = Clips();
          // A clip is complete once its payload is in.
          return clips.size() >= count && clips[count - 1].payload_size > 0;
        },
        timeout);
    return clips;
  }

  // xclip owns the clipboard in the background with one target.
  void CopyWithXclip(const QByteArray& data, const QString& target = "UTF8_STRING") {
    const QString path = QString("%1/copy%2").arg(session_.home()).arg(++copies_);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    session_.Run("xclip", {"-selection", "clipboard", "-t", target, "-i", path});
  }

  // Our owner tool offers several targets at once, as a browser does.
  QProcess* Own(const QStringList& arguments) {
    owners_.push_back(session_.StartClient(OwnerTool(), arguments));
    QProcess* owner = owners_.back().get();
    owner->waitForReadyRead(5000);
    return owner;
  }

  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
  std::unique_ptr<ForeignWindow> source_;
  std::vector<std::unique_ptr<QProcess>> owners_;
  int copies_ = 0;
};

const QRegularExpression kDateForm(R"(^\d\d/\d\d/\d{4} \S.*$)");

TEST_F(CaptureTest, EveryKindOfCopyIsStoredWithItsOrigin) {
  StartProgram();

  CopyWithXclip("plain words");
  QList<Clip> clips = WaitForClips(1);
  ASSERT_EQ(clips.size(), 1);
  EXPECT_EQ(clips[0].name, "plain words");
  EXPECT_EQ(clips[0].type, "Text");
  EXPECT_EQ(clips[0].window, "notes.txt - Editor");
  EXPECT_TRUE(kDateForm.match(clips[0].date).hasMatch()) << clips[0].date.toStdString();
  EXPECT_EQ(clips[0].payload_start, "7B5C");  // "{\" of an RTF document
  EXPECT_EQ(clips[0].size, QString::number(clips[0].payload_size));
  EXPECT_EQ(clips[0].url, "");

  // The same text again is not stored a second time.
  CopyWithXclip("plain words");
  source_->SetTitle("Story - Web Browser");
  Own({"text/html=<p>Some <b>news</b></p>", "chromium/x-source-url=https://news.example.org/story",
       "UTF8_STRING=Some news"});
  clips = WaitForClips(2);
  ASSERT_EQ(clips.size(), 2);
  EXPECT_EQ(clips[1].name, "Some news");
  EXPECT_EQ(clips[1].type, "Text");
  EXPECT_EQ(clips[1].url, "https://news.example.org/story");
  EXPECT_TRUE(clips[1].notes.contains("<p>Some <b>news</b></p>")) << clips[1].notes.toStdString();
  EXPECT_EQ(clips[1].window, "Story - Web Browser");

  source_->SetTitle("letter.odt - Writer");
  Own({"text/rtf={\\rtf1\\ansi \\b Dear\\b0  friend\\par}", "UTF8_STRING=Dear friend"});
  clips = WaitForClips(3);
  ASSERT_EQ(clips.size(), 3);
  EXPECT_EQ(clips[2].name, "Dear friend");
  EXPECT_EQ(clips[2].type, "RTF");
  EXPECT_EQ(clips[2].window, "letter.odt - Writer");
  EXPECT_EQ(clips[2].payload_start, "7B5C");

  const QByteArray png = SolidImageFile(64, 48, "PNG");
  source_->SetTitle("notes.txt - Editor");
  CopyWithXclip(png, "image/png");
  clips = WaitForClips(4);
  ASSERT_EQ(clips.size(), 4);
  EXPECT_EQ(clips[3].name, "Image 64 x 48");
  EXPECT_EQ(clips[3].type, "Bitmap");
  EXPECT_EQ(clips[3].payload_start, "424D");  // "BM"
  EXPECT_EQ(clips[3].size, QString::number(clips[3].payload_size));

  CopyWithXclip("file:///tmp/first.txt\r\nfile:///tmp/second%20file.txt\r\n", "text/uri-list");
  clips = WaitForClips(5);
  ASSERT_EQ(clips.size(), 5);
  EXPECT_EQ(clips[4].name, "/tmp/first.txt  /tmp/second file.txt  ");
  EXPECT_EQ(clips[4].type, "Drop Files");
  EXPECT_EQ(clips[4].window, "notes.txt - Editor");
}

// A file manager's copy offers the list and its plain-text form together.
TEST_F(CaptureTest, AFileManagerCopyIsAFileListAndIgnoringFileListsStoresNothing) {
  const QStringList file_copy = {
      "UTF8_STRING=/tmp/report.odt\n/tmp/photo.png", "text/plain=/tmp/report.odt\n/tmp/photo.png",
      "text/uri-list=file:///tmp/report.odt\r\nfile:///tmp/photo.png\r\n",
      "x-special/gnome-copied-files=copy\nfile:///tmp/report.odt\nfile:///tmp/photo.png"};
  StartProgram("tmp - Files");
  Own(file_copy);
  QList<Clip> clips = WaitForClips(1);
  ASSERT_EQ(clips.size(), 1);
  EXPECT_EQ(clips[0].type, "Drop Files");
  EXPECT_EQ(clips[0].name, "/tmp/report.odt  /tmp/photo.png  ");
  EXPECT_EQ(clips[0].window, "tmp - Files");

  DesktopSession::SendSigterm(*program_);
  ASSERT_TRUE(program_->waitForFinished(10000));
  session_.Run("sqlite3", {session_.DatabasePath(),
                           "DELETE FROM SETTINGS WHERE NAME='IgnoreHDROPS'; "
                           "INSERT INTO SETTINGS (NAME, VALUE) VALUES ('IgnoreHDROPS', '1');"});
  ASSERT_EQ(session_.Setting("IgnoreHDROPS"), "1");
  StartProgram("tmp - Files");
  Own(file_copy);
  // Time to fetch the file copy before the next owner takes over; the text
  // copied after it then shows that the capture has handled it.
  QThread::msleep(1000);
  CopyWithXclip("after the files");
  clips = WaitForClips(2);
  ASSERT_EQ(clips.size(), 2);
  EXPECT_EQ(clips[1].name, "after the files");
}

// The user copies and switches to this program at once, before the copy has
// even been fetched: it was made in the other window, so it is kept, under
// that window's title.
TEST_F(CaptureTest, ACopyFollowedAtOnceBySwitchingToTheProgramIsStoredWithItsSourceTitle) {
  StartProgram("draft.txt - Editor");
  // Sent in small chunks, so the fetch takes a while.
  Own({"UTF8_STRING=*4000000", "--chunk", "4096", "--timeout", "60"});
  session_.Run("xdotool", {"windowactivate", "--sync", session_.MainWindowId()});
  source_->SetTitle("closed draft - Editor");
  const QList<Clip> clips = WaitForClips(1, std::chrono::seconds(30));
  ASSERT_EQ(clips.size(), 1);
  EXPECT_TRUE(clips[0].name.startsWith("line 1 of a generated copy"))
      << clips[0].name.toStdString();
  EXPECT_EQ(clips[0].window, "draft.txt - Editor");
}

TEST_F(CaptureTest, CaptureSwitchedOffStoresNothing) {
  // The switch as the menu leaves it for the next start.
  ASSERT_TRUE(session_.MakeStore());
  session_.Run("sqlite3",
               {session_.DatabasePath(), "UPDATE SETTINGS SET VALUE='1' WHERE NAME='CaptureOff'"});
  ASSERT_EQ(session_.Setting("CaptureOff"), "1");
  StartProgram();
  CopyWithXclip("not kept");
  const QList<Clip> clips = WaitForClips(1, std::chrono::seconds(2));
  EXPECT_TRUE(clips.isEmpty()) << clips.value(0).name.toStdString();
  EXPECT_EQ(session_.Setting("CaptureOff"), "1");
}

TEST_F(CaptureTest, AnOwnerThatNeverAnswersBlocksNeitherTheWindowNorTheNextCopy) {
  StartProgram();
  Own({"--hang", "UTF8_STRING=never sent"});
  // The window still answers: a second start brings it to the front.
  auto second = session_.StartProgram();
  EXPECT_TRUE(second->waitForFinished(5000));
  EXPECT_TRUE(DesktopSession::WaitFor(
      [&] { return session_.Run("xdotool", {"getactivewindow"}) == session_.MainWindowId(); }));
  // Copies made in the program's own window are not captured: the other
  // program comes back to the front.
  ActivateSource();
  CopyWithXclip("after the hung owner");
  const QList<Clip> clips = WaitForClips(1, std::chrono::seconds(15));
  ASSERT_EQ(clips.size(), 1);
  EXPECT_EQ(clips[0].name, "after the hung owner");
}

constexpr double kHugeCopyPeakMegabytes = 1200;

TEST_F(CaptureTest, AHugeCopyNeitherFreezesTheWindowNorStopsTheNextCopy) {
  StartProgram();
  const quint32 window = session_.MainWindowId().toUInt();
  WindowPing ping(session_.display());
  ASSERT_TRUE(ping.Supported(window));
  // The copy is read, made into a payload and written off the GUI thread;
  // what is left there (showing the new clip's beginning) takes a fraction
  // of this even in this sanitized build.
  constexpr std::chrono::milliseconds kAnswer(1000);
  ASSERT_TRUE(ping.RoundTrip(window, kAnswer)) << "no answer even before the copy";

  // 200 MB of text, made up by the owner as it sends it, in chunks of a
  // megabyte as xclip sends them.
  Own({"UTF8_STRING=*200000000", "--chunk", "1048576", "--timeout", "120"});
  QElapsedTimer since_copy;
  since_copy.start();
  QList<Clip> clips;
  // The window answers all the while the copy is fetched, stored and shown,
  // and a while after (the editor lays the clip out as it goes).
  int answers_after_stored = 0;
  qint64 slowest_answer_ms = 0;
  while (answers_after_stored < 20 && since_copy.elapsed() < 120000) {
    QElapsedTimer trip;
    trip.start();
    ASSERT_TRUE(ping.RoundTrip(window, kAnswer))
        << "no answer " << since_copy.elapsed() << " ms after the copy";
    slowest_answer_ms = std::max(slowest_answer_ms, trip.elapsed());
    if (clips.isEmpty()) {
      const QList<Clip> now = Clips();
      if (!now.isEmpty() && now[0].payload_size > 0) clips = now;
    } else {
      ++answers_after_stored;
    }
    QThread::msleep(50);
  }
  std::printf("slowest answer during the huge copy: %lld ms\n", (long long)slowest_answer_ms);
  std::fflush(stdout);
  std::printf("slowest answer during the huge copy: %lld ms\n", (long long)slowest_answer_ms);
  std::fflush(stdout);
  ASSERT_EQ(clips.size(), 1);
  EXPECT_TRUE(clips[0].name.startsWith("line 1 of a generated copy"))
      << clips[0].name.toStdString();
  EXPECT_TRUE(clips[0].notes.startsWith("Only the first 64 MiB of this copy were kept"))
      << clips[0].notes.left(200).toStdString();
  EXPECT_EQ(program_->state(), QProcess::Running);
  // Without the ceiling the peak passed 2.8 GB; with it the copy's 64 MiB
  // are held a few times over at most (the sanitizers' own overhead
  // included in this build).
  const double peak = DesktopSession::PeakResidentMegabytes(*program_);
  std::printf("peak resident memory after the huge copy: %.0f MiB\n", peak);
  EXPECT_GT(peak, 0);
  EXPECT_LT(peak, kHugeCopyPeakMegabytes);

  CopyWithXclip("after the huge copy");
  clips = WaitForClips(2, std::chrono::seconds(30));
  ASSERT_EQ(clips.size(), 2);
  EXPECT_EQ(clips[1].name, "after the huge copy");
}

// 200 texts set by another program, 50 ms apart or each as soon as the
// program has fetched the one before: every one becomes a clip, in order.
class BurstTest : public CaptureTest, public testing::WithParamInterface<QStringList> {};

TEST_P(BurstTest, TwoHundredTextsAreAllStoredInOrder) {
  StartProgram("Burst - Terminal");
  Own(QStringList{"--burst", "200", "--timeout", "30"} + GetParam());
  const QList<Clip> clips = WaitForClips(200, std::chrono::seconds(30));
  QStringList names;
  for (const Clip& clip : clips) names.append(clip.name);
  ASSERT_EQ(clips.size(), 200) << names.join(", ").toStdString();
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(clips[i].name, QString("text %1").arg(i + 1)) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Pace, BurstTest,
                         testing::Values(QStringList{"--interval", "50"},
                                         QStringList{"--after-fetch"}));

// Another program (a backup tool, a database browser) locks the store for
// ten seconds while copies are made: none is lost, and all are stored in
// order once the lock ends.
TEST_F(CaptureTest, CopiesMadeWhileAnotherProgramLocksTheStoreAreStoredAfterTheLock) {
  StartProgram();
  ASSERT_TRUE(QFile::exists(session_.DatabasePath()));
  QProcess locker;
  locker.start("python3", {"-c",
                           "import sqlite3, sys, time\n"
                           "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                           "db.execute('BEGIN EXCLUSIVE')\n"
                           "print('locked', flush=True)\n"
                           "time.sleep(10)\n"
                           "db.execute('COMMIT')\n",
                           session_.DatabasePath()});
  ASSERT_TRUE(locker.waitForReadyRead(10000)) << "the locking program did not start";
  for (int i = 1; i <= 5; ++i) {
    CopyWithXclip(QString("copy %1 during the lock").arg(i).toUtf8());
    QThread::msleep(700);
  }
  EXPECT_TRUE(Clips().isEmpty());
  ASSERT_TRUE(locker.waitForFinished(20000));
  const QList<Clip> clips = WaitForClips(5, std::chrono::seconds(20));
  ASSERT_EQ(clips.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(clips[i].name, QString("copy %1 during the lock").arg(i + 1));
    EXPECT_GT(clips[i].payload_size, 0);
  }
  // The program captures as before.
  CopyWithXclip("after the lock");
  EXPECT_EQ(WaitForClips(6).value(5).name, "after the lock");
}

// Rules put into the store before start file the copies of the real
// program: by the title of the window the copy came from, a rule moves the
// clip to its category with its text rewritten, drops it, or asks for
// comments, which land in the clip's notes.
TEST_F(CaptureTest, RulesFileDropRewriteAndPromptForCopies) {
  ASSERT_TRUE(session_.MakeStore());
  session_.Sql(
      "INSERT INTO CATEGORIES (ParentID, CatName, PurgeOpts) VALUES (0, 'Code', 'N00000');"
      "INSERT INTO RULES VALUES ('code', '1', '0', 'editor', '-', '-', '', '0', "
      "(SELECT ROWID FROM CATEGORIES WHERE CatName='Code'), '0', '', 'secret \\d+' || "
      "char(13), 'secret ###' || char(13));"
      "INSERT INTO RULES VALUES ('drop', '1', '0', 'spam', '-', '-', '', '0', '', '0', '', '', "
      "'');"
      "INSERT INTO RULES VALUES ('ask', '1', '0', 'mail', '-', '-', '', '0', "
      "(SELECT ROWID FROM CATEGORIES WHERE CatName='Code'), '1', '', '', '');");
  session_.SetSetting("RuleSeq", "code\r\ndrop\r\nask\r\n");
  StartProgram("notes.txt - Editor");

  CopyWithXclip("my secret 1234 and more");
  QList<Clip> clips = WaitForClips(1);
  ASSERT_EQ(clips.size(), 1);
  EXPECT_EQ(clips[0].name, "my secret ### and more");
  const QString stored = session_.Run(
      "sqlite3", {"file:" + session_.DatabasePath() + "?immutable=1",
                  "SELECT c.CatID = (SELECT ROWID FROM CATEGORIES WHERE CatName='Code'), "
                  "instr(b.ITEM, X'73656372657420232323') > 0 FROM CLIPDATA c "
                  "JOIN BLOBS b ON b.ClipID=c.ROWID WHERE c.Name LIKE 'my secret%'"});
  EXPECT_EQ(stored.trimmed(), "1|1") << "the clip's category and rewritten payload";

  // The program learns a new title from the window manager's notice.
  const auto retitle = [&](const QString& title) {
    source_->SetTitle(title);
    QThread::msleep(300);
  };
  retitle("Inbox - Mail");
  CopyWithXclip("a message");
  QString prompt;
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    prompt = session_.Run("xdotool", {"search", "--name", "^Scrapwell Comments$"}).trimmed();
    return !prompt.isEmpty();
  })) << "no comments prompt";
  const QString prompt_id = prompt.section('\n', 0, 0);
  session_.Run("xdotool", {"windowactivate", "--sync", prompt_id});
  // Active is not yet focused: under load the window manager hands the
  // keyboard focus over a moment after the activation.
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    return session_.Run("xdotool", {"getwindowfocus", "-f"}).trimmed() == prompt_id;
  })) << "the prompt never got the keyboard focus";
  // Qt answers a ping at once but activates the window through its own
  // event queue; keys typed before that reach the window the focus left.
  // The ping shows the prompt is running; the pause covers the activation.
  WindowPing ping(session_.display());
  ASSERT_TRUE(ping.RoundTrip(prompt_id.toUInt(), std::chrono::seconds(10)));
  QThread::msleep(300);
  session_.Run("xdotool", {"type", "--delay", "20", "typed note"});
  session_.Run("xdotool", {"key", "Tab", "space"});
  clips = WaitForClips(2);
  ASSERT_EQ(clips.size(), 2);
  EXPECT_EQ(clips[1].name, "a message");
  EXPECT_EQ(clips[1].notes, "typed note");

  ActivateSource();
  retitle("Spam Viewer");
  CopyWithXclip("an offer");
  clips = WaitForClips(3, std::chrono::seconds(2));
  EXPECT_EQ(clips.size(), 2) << "a dropped copy was stored: " << clips.value(2).name.toStdString();
  // The same copy from another window is kept: the rule, not the window, dropped it.
  retitle("notes.txt - Editor");
  CopyWithXclip("an offer, kept");
  EXPECT_EQ(WaitForClips(3).value(2).name, "an offer, kept");
}

}  // namespace
}  // namespace scrapwell::e2e
