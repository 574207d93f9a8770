/*
 * Tests BrowserPoll. On each Tick it looks at the window in front and, if that is a known browser,
 * asks the fake address source once under that browser's service name and keeps the reply as
 * polled_address. For a browser title passed to Tick, it instead scans that window's children for
 * text that starts with an address. Front adds a top-level window and puts it in front before each
 * Tick.
 */
#include "capture/browser_poll.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_browser_address_source.h"
#include "platform/fake/fake_window_system.h"

namespace scrapwell {
namespace {

class BrowserPollTest : public testing::Test {
 protected:
  // The window is added at top level and made the foreground, so the next Tick looks at it.
  WindowId Front(const QString& title, const QString& executable = {}) {
    const WindowId window = windows_.Add({0, title, "", executable});
    windows_.set_foreground(window);
    return window;
  }

  FakeWindowSystem windows_;
  FakeBrowserAddressSource source_;
  // The third argument is the title ending that marks a window to be asked under the Iexplore
  // service, as the first case shows.
  BrowserPoll poll_{windows_, &source_, "Microsoft Internet Explorer"};
};

TEST_F(BrowserPollTest, AsksTheBrowserInFrontForItsPage) {
  source_.SetReply("Iexplore", "\"http://ie.example.com/\",\"Example\"");
  source_.SetReply("Opera", "http://opera.example.com/");
  const struct {
    const char* title;
    const char* executable;
    const char* service;
    const char* address;
  } cases[] = {
      {"Start - Microsoft Internet Explorer", "", "Iexplore",
       "\"http://ie.example.com/\",\"Example\""},
      {"Page", "/usr/lib/opera/opera.exe", "Opera", "http://opera.example.com/"},
      // A browser without a server keeps the address as it was.
      {"Page - Netscape", "", "Netscape", "http://opera.example.com/"},
  };
  for (const auto& c : cases) {
    Front(c.title, c.executable);
    // Counting the calls before each Tick shows that each Tick asks exactly once.
    const qsizetype calls = source_.calls().size();
    poll_.Tick(/*main_window=*/1, QString());
    ASSERT_EQ(source_.calls().size(), calls + 1) << c.title;
    EXPECT_EQ(source_.calls().last().service, c.service);
    EXPECT_EQ(source_.calls().last().topic, "WWW_GetWindowInfo");
    EXPECT_EQ(source_.calls().last().item, "0xFFFFFFFF");
    EXPECT_EQ(poll_.polled_address(), c.address) << c.title;
  }
  // An open link without data empties the address.
  source_.SetReply("Netscape", "");
  // An empty reply overwrites the previous address instead of keeping it.
  poll_.Tick(1, QString());
  EXPECT_EQ(poll_.polled_address(), "");
}

TEST_F(BrowserPollTest, OtherWindowsAndTheMainWindowAreNotAsked) {
  Front("Editor");
  poll_.Tick(1, QString());
  // A browser title on the main window itself is not asked either, so no call is recorded at all.
  const WindowId main_window = Front("Scrapwell - Microsoft Internet Explorer");
  poll_.Tick(main_window, QString());
  EXPECT_TRUE(source_.calls().isEmpty());
}

TEST_F(BrowserPollTest, AddressBarScanReadsTheTitledWindowsFirstAddressChild) {
  const WindowId other = windows_.Add({0, "Other - Legacy Browser"});
  // The fifth field names the parent; this child belongs to a window whose title does not match,
  // so it must not be read.
  windows_.Add({0, "ftp://not.this.one", "", "", other});
  const WindowId browser = windows_.Add({0, "Page - Legacy Browser"});
  const WindowId bar = windows_.Add({0, "", "", "", browser});
  // The first address is found two levels below the browser, with the trailing dots removed from
  // "a..".
  windows_.Add({0, "Go to https://first.example.com/a..", "", "", bar});
  windows_.Add({0, "http://second.example.com/", "", "", browser});
  // An untitled top-level window still belongs to the browser before it.
  const WindowId untitled = windows_.Add({0, ""});
  windows_.Add({0, "file:///third", "", "", untitled});
  windows_.Add({0, "Next window"});
  windows_.set_foreground(browser);

  // The scan runs inside Tick and is finished by the time Tick returns.
  poll_.Tick(1, "Legacy Browser");
  EXPECT_EQ(poll_.polled_address(), "https://first.example.com/a");
  EXPECT_FALSE(poll_.scan_busy());

  // A title with "MyIE2" takes the last match instead.
  windows_.SetText(browser, "Page - MyIE2");
  // The last match lies under the untitled window that follows the browser.
  EXPECT_EQ(poll_.AddressBarScan("Page - MyIE2"), "file:///third");
  // No such window: the address stays.
  EXPECT_EQ(poll_.AddressBarScan("Absent"), "https://first.example.com/a");
}

}  // namespace
}  // namespace scrapwell
