/*
 * Shows the upgrade window and checks that it is not modal, has the given title, is 367 x 30 and
 * has no close button. It then checks that SetStep's text appears in its label and that Close
 * hides it.
 */
#include "app/upgrade_window.h"

#include <gtest/gtest.h>

namespace scrapwell {
namespace {

TEST(UpgradeWindowTest, ShowsCaptionSizeAndEachStep) {
  TfrmUpdate window;
  window.Show();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isModal());
  EXPECT_EQ(window.windowTitle(), "Database Upgrade....");
  EXPECT_EQ(window.size(), QSize(367, 30));
  EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
  window.SetStep("Modifying Categories Table");
  EXPECT_EQ(window.label_text(), "Modifying Categories Table");
  window.Close();
  EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace scrapwell
