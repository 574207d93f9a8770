// "Search Clips..." in the real program: Ctrl+Alt+F, the search text typed,
// Enter. What the window shows is read over the accessibility bus, and its
// picture is saved next to the test (the path is logged).
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "e2e/accessibility_reader.h"
#include "e2e/accessible_desktop_test.h"
#include "e2e/desktop_session.h"
#include "e2e/window_image.h"

namespace scrapwell::e2e {
namespace {

class SearchTest : public AccessibleDesktopTest {
 protected:
  void SetUp() override {
    // Two clips hold "needle" in different case and one does not, so a case-insensitive search
    // should list exactly two hits and leave the "beta" clip out.
    StartDesktopWithClips({"alpha needle one", "beta plain words", "gamma NEEDLE two"});
    // Stops here if the desktop or clips could not be set up, so no program is started on a broken
    // session.
    if (HasFatalFailure()) return;
    program_ = session_.StartAccessibleProgram();
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
    main_window_ = session_.MainWindowId();
  }
  void Keys(const QStringList& arguments) const { session_.Run("xdotool", arguments); }
  QString WindowNamed(const QString& title) const { return session_.WindowNamed(title); }
  void Activate(const QString& window) const { session_.Activate(window); }

  QString main_window_;
};

TEST_F(SearchTest, CtrlAltFTypedTextAndEnterListTheHits) {
  Activate(main_window_);
  Keys({"key", "--clearmodifiers", "ctrl+alt+f"});
  QString find;
  // WaitFor polls the lambda; the assignment inside it keeps the dialog's window id for the
  // Activate call below.
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !(find = WindowNamed("Find")).isEmpty(); }))
      << "no Find dialog";
  Activate(find);
  Keys({"type", "--delay", "20", "needle"});
  Keys({"key", "Return"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return WindowNamed("Find").isEmpty(); }))
      << "the Find dialog stayed open";

  const AccessibilityReader reader(bus_);
  QStringList names;
  // The result is kept rather than asserted, so the screenshot below is still saved when the hits
  // never appear.
  const bool listed = DesktopSession::WaitFor([&] {
    names = reader.NamesInWindow("Scrapwell");
    // Exactly one name may start with "Search Results - 2 items".
    return names.contains("alpha needle one") && names.contains("gamma NEEDLE two") &&
           names.filter(QRegularExpression("^Search Results - 2 items")).size() == 1;
  });

  const QString path = QDir::current().filePath("search_results.png");
  WindowImage(session_.display(), main_window_).save(path);
  std::printf("screenshot: %s\n", qPrintable(path));
  EXPECT_TRUE(listed) << names.join(" | ").toStdString();
  EXPECT_FALSE(names.contains("beta plain words"));
}

}  // namespace
}  // namespace scrapwell::e2e
