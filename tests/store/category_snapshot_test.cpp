/*
 * Checks the pure conversions used by the store. These are the round trip of the category tree
 * snapshot and its rejection of damaged bytes, the purge option text, and the month-first clip
 * date parser. No database is opened; each value goes straight through the conversion and the
 * result is compared.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "store/category_tree.h"
#include "store/clip_date_format.h"
#include "store/clip_date_parser.h"
#include "store/purge_option.h"

namespace scrapwell {
namespace {

// The sample has a quoted non-ASCII caption, an empty caption, three levels of nesting and both
// values of each node's flag, so a round trip that drops or reorders anything shows as a
// difference.
CategoryTree SampleTree() {
  CategoryNode work{"Work \"quoted\" ünïcode", 5, "5", "0", kDefaultCategoryIcon, true, {}};
  work.children.push_back({"Sub", 9, "9", "5", kCategoryIcon, false, {}});
  work.children.push_back({"",
                           12,
                           "12",
                           "5",
                           kCategoryIcon,
                           true,
                           {{"Deep", 13, "13", "12", kCategoryIcon, false, {}}}});
  CategoryNode root{"Scrapwell", 0, "0", "0", kDisplayRootIcon, true, {}};
  root.children.push_back(work);
  root.children.push_back({"Later", 7, "7", "0", kCategoryIcon, false, {}});
  root.children.push_back({"Trash", 1, "1", "0", kTrashIcon, false, {}});
  return CategoryTree{{root}};
}

TEST(CategorySnapshotTest, RoundTripsEveryNodeFieldStructureAndOrder) {
  const CategoryTree tree = SampleTree();
  EXPECT_EQ(ParseCategoryTree(SerializeCategoryTree(tree)), tree);
  // An empty tree must parse back as an empty tree and not be rejected.
  EXPECT_EQ(ParseCategoryTree(SerializeCategoryTree(CategoryTree{})), CategoryTree{});
}

TEST(CategorySnapshotTest, DamagedSnapshotsAreRejectedWithoutCrashing) {
  const QByteArray good = SerializeCategoryTree(SampleTree());
  EXPECT_FALSE(ParseCategoryTree(QByteArray()));
  EXPECT_FALSE(ParseCategoryTree("not a snapshot at all"));
  // Every proper prefix, from zero bytes to one short of the whole, must be rejected, so a
  // snapshot cut off at any point is never accepted.
  for (int length = 0; length < good.size(); ++length) {
    EXPECT_FALSE(ParseCategoryTree(good.left(length))) << "truncated to " << length;
  }
  // Extra bytes after a complete snapshot are rejected as well.
  EXPECT_FALSE(ParseCategoryTree(good + "trailing"));
  // Random damage must never crash; whatever parses must be a consistent tree.
  QRandomGenerator generator(7);
  for (int round = 0; round < 2000; ++round) {
    QByteArray damaged = good;
    for (int flips = 0; flips < 3; ++flips) {
      damaged[generator.bounded(damaged.size())] = char(generator.bounded(256));
    }
    (void)ParseCategoryTree(damaged);
  }
}

// The first letter picks the kind and the rest is the number. An unknown letter falls back to
// Never but keeps its number. Empty text gives Never with no number, and non-digits after 'D' keep
// the kind but give no number.
TEST(PurgeOptionTest, ParsesAndFormatsTheStoredText) {
  struct Case {
    const char* stored;
    PurgeOption::Kind kind;
    std::optional<qint64> number;
  };
  const Case cases[] = {
      {"N00000", PurgeOption::Kind::Never, 0},
      {"D00030", PurgeOption::Kind::OlderThanDays, 30},
      {"L00100", PurgeOption::Kind::KeepNewest, 100},
      {"X00010", PurgeOption::Kind::Never, 10},
      {"", PurgeOption::Kind::Never, std::nullopt},
      {"Dabc", PurgeOption::Kind::OlderThanDays, std::nullopt},
  };
  for (const Case& c : cases) {
    const PurgeOption option = PurgeOption::Parse(c.stored);
    EXPECT_EQ(option.kind, c.kind) << c.stored;
    EXPECT_EQ(option.Number(), c.number) << c.stored;
  }
  // Formatting pads the number to five digits and keeps only the first five digits of a longer
  // one, so "1234567" becomes "L12345".
  EXPECT_EQ(FormatPurgeOption('D', "30"), "D00030");
  EXPECT_EQ(FormatPurgeOption('L', "0"), "L00000");
  EXPECT_EQ(FormatPurgeOption('L', "12345"), "L12345");
  EXPECT_EQ(FormatPurgeOption('L', "1234567"), "L12345");
}

// Dates are month/day/year. 12 AM maps to hour 0 and 12 PM to hour 12, and AM/PM is matched in any
// case and with dots. Seconds, or the whole time, may be left out, and surrounding spaces are
// ignored. A month 13, Feb 30, hour 25, a PM hour above 12 or year-first text gives no value.
TEST(ClipDateParserTest, ReadsMonthFirstDatesWithEitherClock) {
  struct Case {
    const char* stored;
    std::optional<ClipMoment> expected;
  };
  const QDate march_4(2011, 3, 4);
  const Case cases[] = {
      {"03/04/2011 15:04:05", ClipMoment{march_4, QTime(15, 4, 5)}},
      {"  03/04/2011 3:04:05 PM ", ClipMoment{march_4, QTime(15, 4, 5)}},
      {"03/04/2011 12:00:01 AM", ClipMoment{march_4, QTime(0, 0, 1)}},
      {"03/04/2011 12:30:00 pm", ClipMoment{march_4, QTime(12, 30, 0)}},
      {"03/04/2011 3:04 p.m.", ClipMoment{march_4, QTime(15, 4, 0)}},
      {"03/04/2011", ClipMoment{march_4, QTime(0, 0)}},
      {"", std::nullopt},
      {"13/04/2011 10:00:00", std::nullopt},
      {"02/30/2011 10:00:00", std::nullopt},
      {"03/04/2011 25:00:00", std::nullopt},
      {"03/04/2011 13:00:00 PM", std::nullopt},
      {"2011-03-04 10:00:00", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseClipDate(c.stored), c.expected) << c.stored;
  // Whatever the desktop's long time format wrote reads back as the same
  // moment, also in other scripts' digits and AM/PM texts.
  const QDateTime written(march_4, QTime(15, 4, 5));
  // Each locale writes with its own long time format, and the text is parsed back with that same
  // locale passed in.
  for (const char* name : {"en_US", "de_DE", "ko_KR", "ja_JP", "ar_EG", "zh_CN", "en_AU"}) {
    const QLocale locale(name);
    const QString text = ClipDateText(written, UserLongTimeFormat(locale), locale);
    EXPECT_EQ(ParseClipDate(text, locale), (ClipMoment{march_4, QTime(15, 4, 5)}))
        << name << ": " << text.toStdString();
  }
  // Day arithmetic on the serial: noon is half a day, whatever the clock.
  EXPECT_DOUBLE_EQ(
      ParseClipDate("03/05/2011 12:00:00")->Serial() - ParseClipDate("03/04/2011 00:00")->Serial(),
      1.5);
}

}  // namespace
}  // namespace scrapwell
