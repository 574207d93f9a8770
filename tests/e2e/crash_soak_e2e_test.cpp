// The real program killed (SIGKILL) at a random moment of a burst of copies,
// round after round: the clip file stays whole, every clip that was in it
// before the kill is still there, no clip is left without its payload, and
// the program started again goes on capturing.
//
// The number of rounds comes from SCRAPWELL_SOAK_ROUNDS (default 5, which
// keeps the test run short); the long run uses 20:
//
//   SCRAPWELL_SOAK_ROUNDS=20 ctest -R e2e_crash_soak_test --output-on-failure
//
// The kill moments are drawn from a seed that every failure prints;
// SCRAPWELL_SOAK_SEED=<seed> replays them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QMap>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <functional>
#include <random>

#include "e2e/desktop_session.h"
#include "e2e/foreign_window.h"

namespace scrapwell::e2e {
namespace {

constexpr int kDefaultRounds = 5;
constexpr int kBurstCopies = 200;
// The program fetches each copy at once but stores them one after another, so
// at this pace it is storing throughout the burst (three seconds) and a kill
// anywhere in it meets a store in progress.
constexpr int kCopyIntervalMs = 15;

qint64 EnvironmentNumber(const char* name, qint64 fallback) {
  bool ok = false;
  const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
  return ok ? value : fallback;
}

// What a separate connection finds in the clip file.
struct FileState {
  QString error;                // the file could not be read
  QString integrity;            // PRAGMA integrity_check: "ok" when whole
  QMap<qint64, QString> clips;  // id -> name
  int clips_without_payload = 0;
  int payloads_without_clip = 0;
  // Payloads that do not begin as the RTF document every text clip is stored
  // as: a reserved payload whose content was never written reads as zeros.
  int unwritten_payloads = 0;
};

// Opens the file as another program would (a hot journal left by the kill is
// rolled back by this first reader) and reads it. `whole` adds the checks of
// the whole file; without it only the clip list is read, briefly, as the
// program is still writing.
FileState ReadClipFile(const QString& path, bool whole) {
  FileState state;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    state.error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return state;
  }
  sqlite3_busy_timeout(db, 5000);
  const auto each_row = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) row(stmt);
    }
    if (rc != SQLITE_DONE && state.error.isEmpty()) {
      state.error = QString("%1: %2").arg(sql, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    sqlite3_finalize(stmt);
  };
  const auto count = [&](const char* sql) {
    int n = -1;
    each_row(sql, [&](sqlite3_stmt* stmt) { n = sqlite3_column_int(stmt, 0); });
    return n;
  };
  // One read transaction, so the counts and the list agree with each other.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  each_row("SELECT ROWID, Name FROM CLIPDATA", [&](sqlite3_stmt* stmt) {
    state.clips.insert(
        sqlite3_column_int64(stmt, 0),
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))));
  });
  if (whole) {
    each_row("PRAGMA integrity_check", [&](sqlite3_stmt* stmt) {
      state.integrity +=
          QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    });
    state.clips_without_payload = count(
        "SELECT COUNT(*) FROM CLIPDATA c WHERE NOT EXISTS "
        "(SELECT 1 FROM BLOBS b WHERE b.ClipID=c.ROWID)");
    state.payloads_without_clip = count(
        "SELECT COUNT(*) FROM BLOBS b WHERE NOT EXISTS "
        "(SELECT 1 FROM CLIPDATA c WHERE c.ROWID=b.ClipID)");
    state.unwritten_payloads =
        count("SELECT COUNT(*) FROM BLOBS WHERE hex(substr(ITEM,1,2))<>'7B5C'");
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return state;
}

class CrashSoakTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Start()) << session_.error().toStdString(); }
  void TearDown() override {
    StopOwners();
    if (program_ && program_->state() != QProcess::NotRunning) {
      kill(static_cast<pid_t>(program_->processId()), SIGTERM);
      program_->waitForFinished(10000);
    }
  }

  // Starts the program, waits for its window and puts the window copies come
  // from in front (copies made in the program's own window are not kept).
  void StartProgram() {
    program_ = session_.StartProgram();
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      return program_->state() == QProcess::NotRunning || !session_.MainWindowId().isEmpty();
    }));
    ASSERT_EQ(program_->state(), QProcess::Running) << "the program ended at start";
    if (!source_) source_ = std::make_unique<ForeignWindow>(session_.display(), "Soak - Terminal");
    session_.Run("xdotool", {"windowactivate", "--sync", source_->id()});
    ASSERT_TRUE(DesktopSession::WaitFor(
        [&] { return session_.Run("xdotool", {"getactivewindow"}) == source_->id(); }));
  }

  void KillProgram() {
    kill(static_cast<pid_t>(program_->processId()), SIGKILL);
    // Reaped, so that the next start finds the single-instance lock free.
    ASSERT_TRUE(program_->waitForFinished(10000));
  }

  QProcess* Own(const QStringList& arguments) {
    owners_.push_back(session_.StartClient(CLIPBOARD_OWNER_TOOL, arguments));
    QProcess* owner = owners_.back().get();
    EXPECT_TRUE(owner->waitForStarted(5000));
    return owner;
  }

  void StopOwners() {
    for (auto& owner : owners_) {
      if (owner->state() != QProcess::NotRunning) owner->kill();
      owner->waitForFinished(2000);
    }
    owners_.clear();
  }

  // Waits until the burst owner printed "owned `item`".
  static bool WaitForOwned(QProcess& owner, int item) {
    const QByteArray line = "owned " + QByteArray::number(item);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
      while (owner.canReadLine()) {
        if (owner.readLine().trimmed() == line) return true;
      }
      if (owner.state() == QProcess::NotRunning) return false;
      owner.waitForReadyRead(100);
    }
    return false;
  }

  // Copies `text` and waits until the program stored it with its payload.
  bool CapturesCopy(const QString& text) {
    Own({"--timeout", "30", "UTF8_STRING=" + text});
    return DesktopSession::WaitFor(
        [&] { return ReadClipFile(session_.DatabasePath(), false).clips.values().contains(text); },
        std::chrono::seconds(15));
  }

  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
  std::unique_ptr<ForeignWindow> source_;
  std::vector<std::unique_ptr<QProcess>> owners_;
};

TEST_F(CrashSoakTest, KillDuringABurstLosesNoStoredClipAndLeavesNoHalfClip) {
  const int rounds = int(EnvironmentNumber("SCRAPWELL_SOAK_ROUNDS", kDefaultRounds));
  const quint32 seed = quint32(EnvironmentNumber("SCRAPWELL_SOAK_SEED", std::random_device{}()));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> kill_after_copy(1, kBurstCopies);
  std::uniform_int_distribution<int> then_wait_ms(0, kCopyIntervalMs);
  std::printf("soak: %d rounds, SCRAPWELL_SOAK_SEED=%u\n", rounds, seed);

  StartProgram();
  int burst_clips = 0;  // stored copies of the bursts, summed over the rounds
  for (int round = 1; round <= rounds && !HasFatalFailure(); ++round) {
    const int copy = kill_after_copy(random);
    const int wait_ms = then_wait_ms(random);
    SCOPED_TRACE(QString("SCRAPWELL_SOAK_SEED=%1, round %2: killed %3 ms after copy %4")
                     .arg(seed)
                     .arg(round)
                     .arg(wait_ms)
                     .arg(copy)
                     .toStdString());
    QProcess* burst = Own({"--burst", QString::number(kBurstCopies), "--interval",
                           QString::number(kCopyIntervalMs), "--timeout", "60", "--prefix",
                           QString("round %1 text ").arg(round)});
    ASSERT_TRUE(WaitForOwned(*burst, copy)) << "the burst never reached copy " << copy;
    QThread::msleep(wait_ms);

    const FileState before = ReadClipFile(session_.DatabasePath(), false);
    KillProgram();
    StopOwners();
    ASSERT_EQ(before.error.toStdString(), "");

    const FileState after = ReadClipFile(session_.DatabasePath(), true);
    ASSERT_EQ(after.error.toStdString(), "");
    EXPECT_EQ(after.integrity.toStdString(), "ok");
    EXPECT_EQ(after.clips_without_payload, 0);
    EXPECT_EQ(after.payloads_without_clip, 0);
    EXPECT_EQ(after.unwritten_payloads, 0);
    std::printf("round %d: killed %d ms after copy %d, %lld clips before the kill, %lld after\n",
                round, wait_ms, copy, qint64(before.clips.size()), qint64(after.clips.size()));
    for (auto clip = before.clips.cbegin(); clip != before.clips.cend(); ++clip) {
      EXPECT_EQ(after.clips.value(clip.key(), "<lost>"), clip.value()) << "clip " << clip.key();
    }

    for (const QString& name : after.clips) burst_clips += name.startsWith("round ");

    StartProgram();
    const QString marker = QString("after round %1").arg(round);
    EXPECT_TRUE(CapturesCopy(marker)) << "the restarted program did not capture a copy";
    StopOwners();
  }
  // The kills must have met the program storing, not only idle.
  EXPECT_GT(burst_clips, 0) << "no copy of any burst was stored";
}

}  // namespace
}  // namespace scrapwell::e2e
