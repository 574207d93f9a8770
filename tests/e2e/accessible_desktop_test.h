#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <initializer_list>
#include <memory>

#include "e2e/desktop_session.h"

namespace scrapwell::e2e {

// A test on a desktop of its own with a session bus, so the program's
// controls can be found and read over the accessibility bus, and a clip
// store made by a first start. The program a test starts into `program_` is
// ended after it.
class AccessibleDesktopTest : public testing::Test {
 protected:
  // For SetUp: the desktop, its bus, and a store holding `texts` as text
  // clips, the program not running.
  void StartDesktopWithClips(std::initializer_list<const char*> texts) {
    ASSERT_TRUE(session_.Start()) << session_.error().toStdString();
    bus_ = session_.StartSessionBus();
    ASSERT_FALSE(bus_.isEmpty()) << "no session bus";
    ASSERT_TRUE(session_.MakeStore());
    for (const char* text : texts) session_.AddTextClip(text);
  }
  void TearDown() override { DesktopSession::EndProgram(program_.get()); }

  DesktopSession session_;
  QString bus_;
  std::unique_ptr<QProcess> program_;
};

}  // namespace scrapwell::e2e
