#include "platform/web_view_module.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class WebViewModuleTest : public TempFolderTest {
 protected:
  QString MakeFolder(const QString& name) {
    QDir(folder()).mkpath(name);
    return PathOf(name);
  }
};

// A module beside the program (the build tree, a portable copy) wins over
// the installed one; without either the program has no web view.
TEST_F(WebViewModuleTest, LocateLooksBesideTheProgramFirst) {
  const QString program = MakeFolder("bin");
  const QString installed = MakeFolder("lib");
  EXPECT_EQ(WebViewModule::Locate(program, installed), QString());
  WriteFile(QDir(installed).filePath(kWebViewModuleName), "module");
  EXPECT_EQ(WebViewModule::Locate(program, installed),
            QDir(installed).filePath(kWebViewModuleName));
  WriteFile(QDir(program).filePath(kWebViewModuleName), "module");
  EXPECT_EQ(WebViewModule::Locate(program, installed), QDir(program).filePath(kWebViewModuleName));
}

TEST_F(WebViewModuleTest, AFileThatIsNoModuleMakesNoViewAndSaysWhy) {
  const QString path = PathOf(kWebViewModuleName);
  WriteFile(path, "not a library");
  WebViewModule module(path);
  QString error;
  EXPECT_EQ(module.Create(nullptr, {}, &error), nullptr);
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace
}  // namespace scrapwell
