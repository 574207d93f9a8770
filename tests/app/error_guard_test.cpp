/*
 * Tests that a StoreError reaches the reporter installed with SetErrorReporter and does not stop
 * later work. This is checked both inside RunGuarded and inside a Qt event handler under
 * GuardedApplication. main creates that application object before any test runs, so the second
 * test can spin its event loop.
 */
#include "app/error_guard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "store/clip_store.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class ErrorGuardTest : public TempFolderTest {
 protected:
  void SetUp() override {
    // Every reported message is collected in shown_. TearDown removes the reporter so it does not
    // outlive the fixture's list.
    SetErrorReporter([this](const QString& message) { shown_.append(message); });
  }
  void TearDown() override { SetErrorReporter(nullptr); }
  QStringList shown_;
};

TEST_F(ErrorGuardTest, StoreErrorInAStartUpStepIsShownAndTheNextStepRuns) {
  ClipStore store(PathOf("scrapwell.db3"));
  bool later_step_ran = false;
  // RunGuarded returns false when the step threw and true when it completed.
  EXPECT_FALSE(RunGuarded([&] { store.ExecSQL("INSERT INTO MISSING VALUES (1)"); }));
  EXPECT_TRUE(RunGuarded([&] { later_step_ran = true; }));
  EXPECT_TRUE(later_step_ran);
  // The shown text has the form "SQLite Error <code> - <SQLite message>", with code 1 here.
  EXPECT_EQ(shown_, QStringList({"SQLite Error 1 - no such table: MISSING"}));
}

// The real application object: an exception raised inside an event handler
// ends that handler only, and the event loop goes on with the next event.
TEST_F(ErrorGuardTest, StoreErrorInAnEventHandlerIsShownAndTheProgramGoesOn) {
  ASSERT_NE(dynamic_cast<GuardedApplication*>(QCoreApplication::instance()), nullptr);
  ClipStore store(PathOf("scrapwell.db3"));
  bool next_event_handled = false;
  QTimer::singleShot(0, [&] { store.ExecSQL("DELETE FROM NOWHERE"); });
  QTimer::singleShot(5, [&] { next_event_handled = true; });
  // The timers fire in order of delay, so this one ends exec only after both earlier handlers have
  // run.
  QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  EXPECT_TRUE(next_event_handled);
  EXPECT_EQ(shown_, QStringList({"SQLite Error 1 - no such table: NOWHERE"}));
}

}  // namespace
}  // namespace scrapwell

int main(int argc, char** argv) {
  // The first ASSERT of the event-handler test checks that this is the application instance.
  scrapwell::GuardedApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
