/*
 * Tests ResolveDataFolder's choice among the program folder, a folder stored in the registry, and
 * a subfolder of the application-data folder. Each case runs in its own temporary root with fresh
 * fakes. The test checks the folder returned, that it exists afterwards, and whether the registry
 * was read or written.
 */
#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <QDir>

#include "app/registry_keys.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shell.h"
#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class DataFolderTest : public TempFolderTest {};

TEST_F(DataFolderTest, ChoosesByTheFourRules) {
  struct Case {
    const char* name;
    bool database_beside_program;
    QStringList arguments;
    const char* stored_data_dir;  // relative to the test folder; nullptr: not set
    bool has_app_data;
    const char* expected;  // relative to the test folder
    bool registry_read;
    const char* written_data_dir;  // nullptr: nothing written
  };
  // The cases show this order. A database beside the program, or an argument containing "-LOCAL"
  // (case-sensitive, anywhere in the argument), picks the program folder without reading the
  // registry. Otherwise an existing stored folder is used. Otherwise the app-data subfolder is
  // created and stored, or the program folder when there is no app-data folder.
  const Case cases[] = {
      {"portable file wins", true, {"-LOCAL"}, "stored", true, "program", false, nullptr},
      {"-LOCAL anywhere", false, {"--x-LOCALy"}, "stored", true, "program", false, nullptr},
      {"-local is not -LOCAL", false, {"-local"}, "stored", true, "stored", true, nullptr},
      {"stored folder exists", false, {}, "stored", true, "stored", true, nullptr},
      {"stored folder deleted",
       false,
       {},
       "deleted",
       true,
       "appdata/Scrapwell",
       true,
       "appdata/Scrapwell"},
      {"nothing stored", false, {}, nullptr, true, "appdata/Scrapwell", true, "appdata/Scrapwell"},
      {"no app-data folder", false, {}, nullptr, false, "program", true, "program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir root;
    // Makes each path absolute under this case's root and cleaned, so expected and returned paths
    // compare as plain text.
    auto at = [&](const QString& relative) { return QDir::cleanPath(root.filePath(relative)); };
    QDir(root.path()).mkpath("program");
    QDir(root.path()).mkpath("stored");
    if (c.database_beside_program) WriteFile(at("program/scrapwell.db3"), "");

    FakeRegistry registry;
    if (c.stored_data_dir) {
      registry.WriteString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kDataDirValue,
                           at(c.stored_data_dir));
    }
    // Counted after the setup write, so only writes made by ResolveDataFolder can change the
    // count.
    const int writes_before = registry.write_count();
    // The application-data folder's parents need not exist yet.
    FakeShell shell(at("program"), c.has_app_data ? at("appdata") : QString());

    EXPECT_EQ(ResolveDataFolder(shell, registry, c.arguments), at(c.expected));
    // The chosen folder must exist on return, including an app-data subfolder whose parents were
    // missing.
    EXPECT_TRUE(QFileInfo(at(c.expected)).isDir());
    EXPECT_EQ(registry.read_count() > 0, c.registry_read);
    if (c.written_data_dir) {
      EXPECT_EQ(registry.ReadString(RegistryRoot::CurrentUser, kSettingsRegistryKey, kDataDirValue),
                at(c.written_data_dir));
    } else {
      EXPECT_EQ(registry.write_count(), writes_before) << "registry was written";
    }
  }
}

// A registry that fails every read is treated like one with no stored folder, so the app-data
// subfolder is chosen.
TEST_F(DataFolderTest, UnreadableDataDirCountsAsEmpty) {
  FakeRegistry registry;
  registry.set_fail_reads(true);
  FakeShell shell(PathOf("program"), PathOf("appdata"));
  EXPECT_EQ(ResolveDataFolder(shell, registry, {}), QDir::cleanPath(PathOf("appdata/Scrapwell")));
}

}  // namespace
}  // namespace scrapwell
