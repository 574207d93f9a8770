/*
 * Tests that AutostartRegistry turns the current user's run value into an autostart entry file,
 * quoting the path for its Exec line, rather than passing it to the wrapped registry. Any other
 * value, or the same value under another root, is forwarded to the inner registry. The fixture
 * keeps a raw pointer to the inner fake so its write count can be checked after ownership moves
 * into the wrapper.
 */
#include "platform/x11/autostart_registry.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_registry.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class AutostartRegistryTest : public TempFolderTest {
 protected:
  AutostartRegistryTest() {
    // The raw pointer is taken before the unique_ptr is moved away, since the local is empty
    // afterwards.
    auto inner = std::make_unique<FakeRegistry>();
    inner_ = inner.get();
    registry_ = std::make_unique<AutostartRegistry>(std::move(inner), PathOf("autostart"));
  }
  // Returns the text after "Exec=" on the first such line of the entry file, or an empty string
  // when there is none.
  QString ExecLine() const {
    for (const QByteArray& line : ReadFile(registry_->EntryPath()).split('\n')) {
      if (line.startsWith("Exec=")) return QString::fromUtf8(line.mid(5));
    }
    return QString();
  }

  FakeRegistry* inner_;
  std::unique_ptr<AutostartRegistry> registry_;
};

TEST_F(AutostartRegistryTest, RunValueBecomesTheAutostartEntryAndReadsBack) {
  struct Case {
    QString path;
    QString exec;
  };
  // Expected quoting: a path with a space is wrapped in double quotes. Inside the quotes, $ and "
  // get a backslash and % is doubled, so "100%" becomes "100%%".
  const Case cases[] = {
      {"/usr/bin/scrapwell", "/usr/bin/scrapwell"},
      {"/home/a b/bin/scrapwell", "\"/home/a b/bin/scrapwell\""},
      {"/opt/$x \"q\"/100%/scrapwell", "\"/opt/\\$x \\\"q\\\"/100%%/scrapwell\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    ASSERT_TRUE(registry_->WriteString(RegistryRoot::CurrentUser, kRunRegistryKey,
                                       kRunRegistryValue, c.path));
    EXPECT_EQ(ExecLine(), c.exec);
    EXPECT_EQ(registry_->ReadString(RegistryRoot::CurrentUser, kRunRegistryKey, kRunRegistryValue),
              c.path);
  }
  // None of the run-value writes reached the inner registry.
  EXPECT_EQ(inner_->write_count(), 0);

  EXPECT_TRUE(
      registry_->DeleteValue(RegistryRoot::CurrentUser, kRunRegistryKey, kRunRegistryValue));
  EXPECT_FALSE(QFile::exists(registry_->EntryPath()));
  EXPECT_EQ(registry_->ReadString(RegistryRoot::CurrentUser, kRunRegistryKey, kRunRegistryValue),
            std::nullopt);
}

// Only the exact run value under CurrentUser becomes an entry file; both writes here land in the
// inner registry.
TEST_F(AutostartRegistryTest, OtherValuesStayInTheRegistry) {
  registry_->WriteString(RegistryRoot::CurrentUser, kRunRegistryKey, "Other", "/bin/other");
  registry_->WriteString(RegistryRoot::LocalMachine, kRunRegistryKey, kRunRegistryValue, "/x");
  EXPECT_EQ(inner_->write_count(), 2);
  EXPECT_FALSE(QFile::exists(registry_->EntryPath()));
  EXPECT_EQ(registry_->ReadString(RegistryRoot::CurrentUser, kRunRegistryKey, "Other"),
            QString("/bin/other"));
}

}  // namespace
}  // namespace scrapwell
