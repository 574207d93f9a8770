/*
 * Checks IniRegistry, which keeps registry-style string values in an INI file, addressed by root,
 * backslash key path and value name. The first test writes values, closes the registry and reopens
 * the file. It checks that the roots stay apart, that a trailing backslash names the same key,
 * that names containing a slash survive, and that deleting a value affects only one root. The
 * second test shows that a reader holding the file parsed picks up other writers' changes and the
 * file's removal.
 */
#include "platform/x11/ini_registry.h"

#include <gtest/gtest.h>

#include <QFile>

#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class IniRegistryTest : public TempFolderTest {};

TEST_F(IniRegistryTest, ValuesPersistPerHiveAndKeyAndCanBeDeleted) {
  const QString file = PathOf("config/Scrapwell/registry.ini");  // folder created on demand
  const QString key = "Software\\VORNEX\\Scrapwell\\Settings";
  {
    // Scoped so this registry is destroyed before the file is opened again below.
    IniRegistry registry(file);
    EXPECT_FALSE(registry.ReadString(RegistryRoot::CurrentUser, key, "DataDir").has_value());
    EXPECT_TRUE(registry.WriteString(RegistryRoot::CurrentUser, key, "DataDir", "/home/u/x y"));
    EXPECT_TRUE(registry.WriteString(RegistryRoot::CurrentUser, key, "a/b", "slash"));
    EXPECT_TRUE(registry.WriteString(RegistryRoot::LocalMachine, key, "DataDir", "machine"));
  }
  IniRegistry reopened(file);
  EXPECT_EQ(reopened.ReadString(RegistryRoot::CurrentUser, key, "DataDir"), "/home/u/x y");
  // A trailing backslash on the key reaches the same value.
  EXPECT_EQ(reopened.ReadString(RegistryRoot::CurrentUser, key + "\\", "DataDir"), "/home/u/x y");
  EXPECT_EQ(reopened.ReadString(RegistryRoot::CurrentUser, key, "a/b"), "slash");
  EXPECT_EQ(reopened.ReadString(RegistryRoot::LocalMachine, key, "DataDir"), "machine");
  EXPECT_FALSE(reopened.ReadString(RegistryRoot::CurrentUser, "Software\\Other", "DataDir"));

  EXPECT_TRUE(reopened.DeleteValue(RegistryRoot::CurrentUser, key, "DataDir"));
  EXPECT_FALSE(reopened.ReadString(RegistryRoot::CurrentUser, key, "DataDir").has_value());
  // Deleting under CurrentUser leaves the LocalMachine value with the same name in place.
  EXPECT_EQ(reopened.ReadString(RegistryRoot::LocalMachine, key, "DataDir"), "machine");
}

// Another writer (the user's editor, another program) changes the file while
// this registry keeps it parsed: the next read sees the change.
TEST_F(IniRegistryTest, AChangeOnDiskIsReadAgain) {
  const QString file = PathOf("registry.ini");
  const QString key = "Software\\Other";
  IniRegistry reader(file);
  EXPECT_FALSE(reader.ReadString(RegistryRoot::CurrentUser, key, "Title").has_value());
  IniRegistry writer(file);
  ASSERT_TRUE(writer.WriteString(RegistryRoot::CurrentUser, key, "Title", "one"));
  EXPECT_EQ(reader.ReadString(RegistryRoot::CurrentUser, key, "Title"), "one");
  // Same size, written at once after the read.
  ASSERT_TRUE(writer.WriteString(RegistryRoot::CurrentUser, key, "Title", "two"));
  EXPECT_EQ(reader.ReadString(RegistryRoot::CurrentUser, key, "Title"), "two");
  ASSERT_TRUE(QFile::remove(file));
  // Once the file is removed, a read finds nothing instead of the value parsed earlier.
  EXPECT_FALSE(reader.ReadString(RegistryRoot::CurrentUser, key, "Title").has_value());
}

}  // namespace
}  // namespace scrapwell
