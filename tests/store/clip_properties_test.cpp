/*
 * Checks reading and writing a clip's editable properties and the check for hotkey clashes. Clips
 * are inserted with fixed values and hotkeys are set straight into the rows. Results are then
 * checked through ReadClipProperties and column by column. WriteClipProperties reports that it
 * wrote, that the hotkey was taken or that the clip is gone. The last test locks the file from a
 * second connection to show that a check that cannot read throws StoreError.
 */
#include "store/clip_properties.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "store/clip_records.h"
#include "store/clip_test_store.h"

namespace scrapwell {
namespace {

class ClipPropertiesTest : public ClipStoreTestBase {
 protected:
  // Apart from name and type, every clip gets the same record values and the payload "payload".
  // The size 12 is stored as given, not measured from the payload.
  qint64 AddClip(const QString& name, const QString& type = kClipTypeText) {
    return InsertClip(store(),
                      {kInbox, name, 12, "03/04/2011 15:04:05", "Editor", type, "", "a note"},
                      "payload");
  }
  // Writes the hotkey columns directly into the row, bypassing WriteClipProperties and its clash
  // check.
  void SetHotkey(qint64 clip_id, const QString& hotkey_chars, int action) {
    store().ExecSQL("UPDATE CLIPDATA SET HotkeyChars=?, HotkeyAction=? WHERE ROWID=?;",
                    {hotkey_chars, action, clip_id});
  }
  // Another program holding the file: every statement of ours fails after a
  // short wait.
  struct FileHeldElsewhere {
    explicit FileHeldElsewhere(ClipPropertiesTest& test) {
      EXPECT_EQ(sqlite3_open(test.PathOf("scrapwell.db3").toUtf8(), &other), SQLITE_OK);
      // The exclusive transaction holds the lock until the destructor commits, so the store's
      // statements can neither read nor write.
      EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      // With a 20 ms busy timeout the store's statements give up quickly instead of waiting for
      // the lock.
      sqlite3_busy_timeout(test.store().statement_handle(), 20);
    }
    // Committing and closing releases the lock, so the statements that follow in the test run
    // normally.
    ~FileHeldElsewhere() {
      sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(other);
    }
    sqlite3* other = nullptr;
  };
};

TEST_F(ClipPropertiesTest, ReadsWhatIsStoredAndNothingForAGoneClip) {
  const qint64 id = AddClip(" Shopping list ");
  SetHotkey(id, "2Q", 1);
  const std::optional<ClipProperties> clip = ReadClipProperties(store(), id);
  ASSERT_TRUE(clip);
  // The leading and trailing spaces of the name are kept, and the size comes back as the text
  // "12".
  EXPECT_EQ(clip->values, (ClipPropertyValues{" Shopping list ", "Editor", "", "a note", "2Q", 1}));
  EXPECT_EQ(clip->type, "Text");
  EXPECT_EQ(clip->size, "12");
  EXPECT_EQ(clip->date, "03/04/2011 15:04:05");

  // A clip that never had a hotkey holds NULLs there.
  const qint64 plain = AddClip("plain");
  // The read turns those NULLs into an empty text and action 0.
  EXPECT_EQ(ReadClipProperties(store(), plain)->values.hotkey_chars, "");
  EXPECT_EQ(ReadClipProperties(store(), plain)->values.hotkey_action, 0);

  DeleteClip(store(), id);
  // Once the clip is deleted, the read returns no value rather than empty properties.
  EXPECT_FALSE(ReadClipProperties(store(), id));
}

TEST_F(ClipPropertiesTest, WritesTheTextsAsTypedAndReadsThemBack) {
  const qint64 id = AddClip("old");
  const qint64 other = AddClip("other");
  // Padding spaces, quotes, a semicolon with SQL text after it and a newline must all come back
  // exactly as typed: nothing is trimmed and nothing changes the statement.
  const ClipPropertyValues typed{"  it's \"x\"; DROP TABLE CLIPDATA;--",
                                 " Editor ",
                                 "http://a/?q='1'",
                                 "line 1\nline 2",
                                 "55",
                                 2};
  EXPECT_EQ(WriteClipProperties(store(), id, typed), PropertiesWrite::kWritten);
  EXPECT_EQ(ReadClipProperties(store(), id)->values, typed);
  // Only that clip changed.
  EXPECT_EQ(Column(other, "Name"), "other");
  EXPECT_EQ(Column(other, "HotkeyChars"), "");

  // No hotkey: an empty value and action 0 replace the old ones.
  EXPECT_EQ(WriteClipProperties(store(), id, {"n", "w", "u", "", "", 0}),
            PropertiesWrite::kWritten);
  EXPECT_EQ(Column(id, "HotkeyChars"), "");
  EXPECT_EQ(Column(id, "HotkeyAction"), "0");
}

TEST_F(ClipPropertiesTest, AHotkeyHeldByAnotherClipIsRefusedAndNothingIsWritten) {
  const qint64 first = AddClip("first");
  const qint64 second = AddClip("second");
  SetHotkey(first, "1K", 1);

  // The check skips the clip that holds the hotkey and compares case-sensitively, so "1k" is free
  // while "1K" is taken.
  EXPECT_FALSE(HotkeyTakenByAnotherClip(store(), "1K", first));  // its own
  EXPECT_TRUE(HotkeyTakenByAnotherClip(store(), "1K", second));
  EXPECT_FALSE(HotkeyTakenByAnotherClip(store(), "1k", second));
  EXPECT_FALSE(HotkeyTakenByAnotherClip(store(), "F7", second));

  // A refused write changes nothing, not even the name, which had no clash.
  EXPECT_EQ(WriteClipProperties(store(), second, {"renamed", "", "", "", "1K", 2}),
            PropertiesWrite::kHotkeyTaken);
  EXPECT_EQ(Column(second, "Name"), "second");
  EXPECT_EQ(Column(second, "HotkeyChars"), "");
  // Re-saving the holder with its own hotkey is no clash.
  EXPECT_EQ(WriteClipProperties(store(), first, {"first", "", "", "", "1K", 2}),
            PropertiesWrite::kWritten);
  EXPECT_EQ(Column(first, "HotkeyAction"), "2");
  // Clips without a hotkey all hold the empty value; that is no clash.
  EXPECT_EQ(WriteClipProperties(store(), second, {"second", "", "", "", "", 0}),
            PropertiesWrite::kWritten);
}

TEST_F(ClipPropertiesTest, AClipDeletedMeanwhileGetsNoRow) {
  const qint64 id = AddClip("gone soon");
  const qint64 kept = AddClip("kept");
  DeleteClip(store(), id);
  // Writing to a deleted id reports kClipGone and inserts no row for it; Column reports "<no row>"
  // for the missing id.
  EXPECT_EQ(WriteClipProperties(store(), id, {"back?", "", "", "", "3Z", 1}),
            PropertiesWrite::kClipGone);
  EXPECT_EQ(ClipCount(), 1);
  EXPECT_EQ(Column(id, "Name"), "<no row>");
  EXPECT_EQ(Column(kept, "Name"), "kept");
}

TEST_F(ClipPropertiesTest, ACheckThatCannotReadRefusesInsteadOfLettingADuplicateThrough) {
  const qint64 first = AddClip("first");
  const qint64 second = AddClip("second");
  SetHotkey(first, "1K", 1);
  {
    // While the lock is held, both the check and the write throw StoreError rather than treating
    // the hotkey they could not read as free.
    FileHeldElsewhere held(*this);
    EXPECT_THROW(HotkeyTakenByAnotherClip(store(), "1K", second), StoreError);
    EXPECT_THROW(WriteClipProperties(store(), second, {"renamed", "", "", "", "1K", 1}),
                 StoreError);
  }
  // After the lock is released, the second clip still has its old name and no hotkey.
  EXPECT_EQ(Column(second, "Name"), "second");
  EXPECT_EQ(Column(second, "HotkeyChars"), "");
}

}  // namespace
}  // namespace scrapwell
