// Main for the X11 backend tests: a private X desktop first, then the
// QApplication on it (Qt's xcb platform connects when the application is made).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "platform/x11_desktop.h"

namespace scrapwell::test {
namespace {
e2e::DesktopSession* desktop = nullptr;
}  // namespace

e2e::DesktopSession* Desktop() { return desktop; }

}  // namespace scrapwell::test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  scrapwell::e2e::DesktopSession session;
  if (!session.Start()) {
    std::fprintf(stderr, "%s\n", qPrintable(session.error()));
    return 1;
  }
  qputenv("DISPLAY", session.display().toLocal8Bit());
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  scrapwell::test::desktop = &session;
  return RUN_ALL_TESTS();
}
