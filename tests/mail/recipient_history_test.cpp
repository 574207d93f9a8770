// The recipient history "_emails": whole lines compared without regard to
// case, CR LF line ends, a file written by hand or by an earlier version.
#include "mail/recipient_history.h"

#include "support/temp_folder.h"

namespace scrapwell {
namespace {

class RecipientHistoryTest : public TempFolderTest {
 protected:
  QString History() const { return PathOf(kEmailHistoryFile); }
};

TEST_F(RecipientHistoryTest, AnAddressIsAddedUnlessALineIsThatAddress) {
  const struct {
    const char* file;  // null: no file
    const char* recipient;
    const char* after;
  } cases[] = {
      {nullptr, "bob@x.com", "bob@x.com\r\n"},
      {"", "bob@x.com", "bob@x.com\r\n"},
      // A piece of a longer address is another address.
      {"jimbob@x.com\r\n", "bob@x.com", "jimbob@x.com\r\nbob@x.com\r\n"},
      {"bob@x.com.au\r\n", "bob@x.com", "bob@x.com.au\r\nbob@x.com\r\n"},
      // The same address in other capitals is the same address.
      {"Bob@X.com\r\n", "bob@x.com", "Bob@X.com\r\n"},
      {"amy@x.com\r\nbob@x.com\r\n", "BOB@x.com", "amy@x.com\r\nbob@x.com\r\n"},
      // A last line without its line end keeps that line.
      {"amy@x.com", "bob@x.com", "amy@x.com\r\nbob@x.com\r\n"},
      {"amy@x.com\n", "bob@x.com", "amy@x.com\nbob@x.com\r\n"},
      {"  bob@x.com \r\n", "bob@x.com", "  bob@x.com \r\n"},
  };
  for (const auto& c : cases) {
    QFile::remove(History());
    if (c.file) WriteFile(History(), c.file);
    const bool added = AddRecipientToHistory(History(), c.recipient);
    EXPECT_EQ(ReadFile(History()), QByteArray(c.after)) << c.file << " + " << c.recipient;
    EXPECT_EQ(added, QByteArray(c.after) != QByteArray(c.file ? c.file : "")) << c.recipient;
  }
}

TEST_F(RecipientHistoryTest, TheListHasEveryAddressInOrder) {
  EXPECT_TRUE(ReadRecipientHistory(History()).isEmpty());
  // Line ends of every kind, empty lines, and an address in Windows-1252
  // from an earlier version.
  WriteFile(History(), "amy@x.com\r\n\r\nbob@x.com\ncarl@x.com\rjos\xe9@x.com");
  EXPECT_EQ(ReadRecipientHistory(History()), QStringList({"amy@x.com", "bob@x.com", "carl@x.com",
                                                          QString::fromUtf8("jos\xc3\xa9@x.com")}));
}

TEST_F(RecipientHistoryTest, AHistoryThatCannotBeWrittenAddsNothing) {
  EXPECT_FALSE(AddRecipientToHistory(PathOf("missing-folder/_emails"), "bob@x.com"));
  EXPECT_FALSE(QFile::exists(PathOf("missing-folder/_emails")));
}

}  // namespace
}  // namespace scrapwell
