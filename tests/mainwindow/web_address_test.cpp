#include "mainwindow/common/web_address.h"

#include <gtest/gtest.h>

namespace scrapwell {
namespace {

TEST(WebAddressTest, WebAndMailAddressesOpenOthersAreRefused) {
  struct Case {
    const char* text;
    const char* opened;  // nullptr: refused
  };
  const Case cases[] = {
      {"https://example.com/x", "https://example.com/x"},
      {"http://example.com", "http://example.com"},
      {"ftp://ftp.example.org/pub", "ftp://ftp.example.org/pub"},
      {"www.example.org", "http://www.example.org"},
      {"  https://example.com  ", "https://example.com"},
      // What capture records as a clip's address from a "mailto:" name.
      {"mailto:someone@example.com", "mailto:someone@example.com"},
      {"MAILTO:someone@example.com", "MAILTO:someone@example.com"},
      {"mailto:a@example.com?subject=Hi%20there&body=x&cc=b@example.com",
       "mailto:a@example.com?subject=Hi%20there&body=x&cc=b@example.com"},
      {"mailto:", nullptr},
      {"mailto:nobody", nullptr},
      // A copied text must not attach the user's files to a message.
      {"mailto:a@example.com?attach=/home/user/.ssh/id_rsa", nullptr},
      {"mailto:a@example.com?subject=x&attachment=file:///etc/passwd", nullptr},
      {"file:///usr/bin/xterm", nullptr},
      {"file://localhost/etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"data:text/html,<script>alert(1)</script>", nullptr},
      {"/bin/sh", nullptr},
      {"~/script.sh", nullptr},
      {"smb://server/share", nullptr},
      {"http:///no-host", nullptr},
      {"https://exa mple.com", nullptr},
      {"x", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QUrl url = WebAddressUrl(c.text);
    if (c.opened) {
      EXPECT_EQ(url, QUrl(c.opened));
      EXPECT_TRUE(IsWebAddress(c.text));
    } else {
      EXPECT_FALSE(url.isValid()) << url.toString().toStdString();
      EXPECT_FALSE(IsWebAddress(c.text));
    }
  }
}

// What the user types into the browser tab's address box: what any browser
// would open, but never a script or a page made of the address itself.
TEST(WebAddressTest, TypedAddressesOpenPagesButNoScripts) {
  struct Case {
    const char* typed;
    const char* opened;  // nullptr: refused
  };
  const Case cases[] = {
      {"127.0.0.1:8000/page.html", "http://127.0.0.1:8000/page.html"},
      {"www.example.org", "http://www.example.org"},
      {" https://example.com/a?b=c ", "https://example.com/a?b=c"},
      {"file:///home/user/index.html", "file:///home/user/index.html"},
      {"/home/user/index.html", "file:///home/user/index.html"},
      {"about:blank", "about:blank"},
      {"scrapwell-clip:page/3", "scrapwell-clip:page/3"},
      {"javascript:alert(1)", nullptr},
      {"JavaScript:alert(1)", nullptr},
      {"data:text/html,<script>alert(1)</script>", nullptr},
      {"about:config", nullptr},
      {"http:///no-host", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QUrl url = TypedWebAddressUrl(c.typed);
    if (c.opened) {
      EXPECT_EQ(url, QUrl(c.opened));
    } else {
      EXPECT_FALSE(url.isValid()) << url.toString().toStdString();
    }
  }
}

}  // namespace
}  // namespace scrapwell
