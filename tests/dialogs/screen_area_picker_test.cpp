// The overlay of "Capture Screen Area": what a drag chooses, in the
// snapshot's pixels, and every way to cancel.
#include "dialogs/screen_area_picker.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <optional>

namespace scrapwell {
namespace {

struct Drag {
  const char* name;
  QSize snapshot;
  QPoint from, to;
  // None: the drag cancels.
  std::optional<QRect> chosen;
};

// Each case presses at `from`, moves and releases at `to` on an overlay sized 60x40, then checks
// the one signal it gives. For "past the edge", x runs 50 to 90 and is clipped to 60, and y runs
// -20 to 30 and is clipped to 0, giving QRect(50, 0, 10, 30). A 120x80 snapshot over the 60x40
// area doubles every coordinate: (4,6)-(14,26) becomes (8,12) with size 20x40.
TEST(ScreenAreaPickerTest, ADragChoosesItsRectangleOfTheSnapshot) {
  const Drag drags[] = {
      {"down and right", {60, 40}, {4, 6}, {14, 26}, QRect(4, 6, 10, 20)},
      {"up and left", {60, 40}, {14, 26}, {4, 6}, QRect(4, 6, 10, 20)},
      {"past the edge", {60, 40}, {50, 30}, {90, -20}, QRect(50, 0, 10, 30)},
      // A desktop scaled by 2: the snapshot has twice the pixels.
      {"scaled desktop", {120, 80}, {4, 6}, {14, 26}, QRect(8, 12, 20, 40)},
      {"a click", {60, 40}, {4, 6}, {4, 6}, std::nullopt},
      {"no width", {60, 40}, {4, 6}, {4, 30}, std::nullopt},
      {"no height", {60, 40}, {4, 6}, {30, 6}, std::nullopt},
      {"wholly outside", {60, 40}, {70, 50}, {90, 60}, std::nullopt},
  };
  for (const Drag& drag : drags) {
    SCOPED_TRACE(drag.name);
    QImage snapshot(drag.snapshot, QImage::Format_RGB32);
    snapshot.fill(Qt::gray);
    // The geometry, not the snapshot, sets the overlay's size, so widget points are scaled by the
    // snapshot-to-geometry ratio.
    ScreenAreaPicker picker(snapshot, QRect(0, 0, 60, 40));
    QSignalSpy chosen(&picker, &ScreenAreaPicker::AreaChosen);
    QSignalSpy cancelled(&picker, &ScreenAreaPicker::Cancelled);
    picker.Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Confirms the overlay took the geometry's size, so the drag points below are in geometry
    // pixels.
    ASSERT_EQ(picker.size(), QSize(60, 40));

    QTest::mousePress(&picker, Qt::LeftButton, {}, drag.from);
    // The move comes before the release so the drag is tracked as a real one would be.
    QTest::mouseMove(&picker, drag.to);
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, drag.to);

    if (drag.chosen) {
      ASSERT_EQ(chosen.size(), 1);
      EXPECT_EQ(chosen[0][0].toRect(), *drag.chosen);
      EXPECT_EQ(cancelled.size(), 0);
    } else {
      EXPECT_EQ(chosen.size(), 0);
      EXPECT_EQ(cancelled.size(), 1);
    }
    // Choosing and cancelling both hide the overlay.
    EXPECT_FALSE(picker.isVisible());
    // Said once: nothing after the overlay has finished counts.
    QTest::keyClick(&picker, Qt::Key_Escape);
    EXPECT_EQ(chosen.size() + cancelled.size(), 1);
  }
}

// Runs once cancelling by Escape and once by the right button, both with a left-button drag under
// way.
TEST(ScreenAreaPickerTest, EscapeOrTheRightButtonCancelsEvenInTheMiddleOfADrag) {
  for (bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "right button");
    QImage snapshot(60, 40, QImage::Format_RGB32);
    snapshot.fill(Qt::gray);
    ScreenAreaPicker picker(snapshot, QRect(0, 0, 60, 40));
    QSignalSpy chosen(&picker, &ScreenAreaPicker::AreaChosen);
    QSignalSpy cancelled(&picker, &ScreenAreaPicker::Cancelled);
    picker.Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::mousePress(&picker, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseMove(&picker, QPoint(30, 30));
    // The live rectangle, in widget coordinates, shows the drag is in progress when the cancel
    // arrives.
    ASSERT_EQ(picker.dragged(), QRect(2, 2, 28, 28));
    if (escape) {
      QTest::keyClick(&picker, Qt::Key_Escape);
    } else {
      QTest::mousePress(&picker, Qt::RightButton, {}, QPoint(30, 30));
    }
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_FALSE(picker.isVisible());
    // A left release after the cancel must neither choose an area nor cancel a second time.
    QTest::mouseRelease(&picker, Qt::LeftButton, {}, QPoint(30, 30));
    EXPECT_EQ(chosen.size(), 0);
    EXPECT_EQ(cancelled.size(), 1);
  }
}

}  // namespace
}  // namespace scrapwell
