// "Capture Screen" and "Capture Screen Area" in the real program on a
// private X desktop (Xvfb + openbox, trayer as the tray): the keys pressed
// with xdotool while the program's window is in front, a red window of
// another program on screen, and the picture read back from the clip store.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QImage>
#include <QRect>
#include <cstdlib>

#include "e2e/desktop_session.h"

namespace scrapwell::e2e {
namespace {

using namespace std::chrono_literals;

const QRgb kRed = qRgb(255, 0, 0);

// Another program's window filled with red by the X server itself (its
// background), placed where the test asks; and a witness of the main
// window's mapping, which records the program hiding its window and showing
// it again however briefly that lasts.
class Desktop {
 public:
  explicit Desktop(const QString& display) {
    c_ = xcb_connect(display.toUtf8().constData(), nullptr);
    if (xcb_connection_has_error(c_)) return;
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
  }
  ~Desktop() {
    if (c_) xcb_disconnect(c_);
  }
  bool connected() const { return screen_ != nullptr; }

  void ShowRedWindow(const QRect& place) {
    red_ = xcb_generate_id(c_);
    const uint32_t values[] = {0xFF0000};  // TrueColor, 24 bits: pure red
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, red_, screen_->root, int16_t(place.x()),
                      int16_t(place.y()), uint16_t(place.width()), uint16_t(place.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    const QByteArray title = "Red - Viewer";
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, red_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(title.size()), title.constData());
    // WM_NORMAL_HINTS with the user's position and size, which the window
    // manager keeps.
    uint32_t hints[18] = {1 | 2, uint32_t(place.x()), uint32_t(place.y()), uint32_t(place.width()),
                          uint32_t(place.height())};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, red_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_map_window(c_, red_);
    xcb_flush(c_);
  }
  QString red_id() const { return QString::number(red_); }

  // Where the red window shows on the screen; empty until it is viewable.
  QRect RedOnScreen() {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, red_), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!viewable) return {};
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        c_, xcb_translate_coordinates(c_, red_, screen_->root, 0, 0), nullptr);
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(c_, xcb_get_geometry(c_, red_), nullptr);
    QRect rect;
    if (at && size) rect = QRect(at->dst_x, at->dst_y, size->width, size->height);
    free(at);
    free(size);
    return rect;
  }

  // From now on the main window's unmapping and mapping are recorded.
  void WatchMainWindow(const QString& id) {
    main_ = id.toUInt();
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, main_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
  }
  // The main window has been unmapped and then mapped again since the last
  // call (or since watching started).
  bool MainWindowWentAndCameBack() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      const uint8_t type = event->response_type & 0x7f;
      if (type == XCB_UNMAP_NOTIFY &&
          reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == main_) {
        went_ = true;
      } else if (type == XCB_MAP_NOTIFY &&
                 reinterpret_cast<xcb_map_notify_event_t*>(event)->window == main_ && went_) {
        came_back_ = true;
      }
      free(event);
    }
    if (!came_back_) return false;
    went_ = came_back_ = false;
    return true;
  }

 private:
  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  xcb_window_t red_ = 0;
  xcb_window_t main_ = 0;
  bool went_ = false;
  bool came_back_ = false;
};

class ScreenCaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.Start()) << session_.error().toStdString();
    desktop_ = std::make_unique<Desktop>(session_.display());
    ASSERT_TRUE(desktop_->connected());
    tray_ = session_.StartClient("trayer", {"--edge", "bottom", "--align", "right", "--widthtype",
                                            "request", "--height", "24", "--SetDockType", "true"});
    program_ = session_.StartProgram();
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
    main_window_ = session_.MainWindowId();
    const QRect main_place = session_.WindowGeometry(main_window_);

    // In a corner the main window leaves free, so it shows in the picture
    // whenever the program takes it.
    desktop_->ShowRedWindow(QRect(1060, 820, 160, 120));
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return !desktop_->RedOnScreen().isEmpty(); }));
    red_ = desktop_->RedOnScreen();
    ASSERT_FALSE(red_.intersects(main_place)) << "the red window lies under the main window at "
                                              << main_place.x() << "," << main_place.y();
    desktop_->WatchMainWindow(main_window_);
    ActivateMainWindow();
  }
  void TearDown() override {
    DesktopSession::EndProgram(program_.get());
    if (tray_ && tray_->state() != QProcess::NotRunning) {
      tray_->kill();
      tray_->waitForFinished(2000);
    }
  }

  void ActivateMainWindow() {
    session_.Run("xdotool", {"windowactivate", "--sync", main_window_});
    ASSERT_TRUE(DesktopSession::WaitFor([&] {
      return session_.Run("xdotool", {"getactivewindow"}) == main_window_;
    })) << "the main window is not in front";
  }

  // Stored "Bitmap" clips, each complete with its payload.
  int BitmapClips() {
    return session_
        .ReadDatabase(session_.DatabasePath(),
                      "SELECT count(*) FROM CLIPDATA c JOIN BLOBS b ON b.ClipID=c.ROWID "
                      "WHERE c.Type='Bitmap' AND length(b.ITEM)>0")
        .toInt();
  }
  // The newest "Bitmap" clip's name and picture.
  std::pair<QString, QImage> NewestBitmap() {
    const QString path = session_.home() + QString("/clip%1.bmp").arg(++pictures_);
    const QString name = session_.ReadDatabase(
        session_.DatabasePath(),
        QString("SELECT c.Name, writefile('%1', b.ITEM) FROM CLIPDATA c JOIN BLOBS b "
                "ON b.ClipID=c.ROWID WHERE c.Type='Bitmap' ORDER BY c.ROWID DESC LIMIT 1")
            .arg(path));
    return {name.section('|', 0, 0), QImage(path, "BMP")};
  }

  // The overlay of "Capture Screen Area", once it is up; empty otherwise.
  QString AreaOverlay() {
    return session_.Run("xdotool", {"search", "--onlyvisible", "--name", "^Capture Screen Area$"});
  }

  void ExpectMainWindowBack() {
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return desktop_->MainWindowWentAndCameBack(); }))
        << "the main window was not hidden and shown again";
    EXPECT_TRUE(DesktopSession::WaitFor([&] { return !session_.MainWindowId().isEmpty(); }));
  }

  DesktopSession session_;
  std::unique_ptr<Desktop> desktop_;
  std::unique_ptr<QProcess> tray_;
  std::unique_ptr<QProcess> program_;
  QString main_window_;
  QRect red_;
  int pictures_ = 0;
};

TEST_F(ScreenCaptureTest, ShiftF12StoresTheWholeScreenAsABitmapClip) {
  ASSERT_EQ(BitmapClips(), 0);
  session_.Run("xdotool", {"key", "shift+F12"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return BitmapClips() == 1; }, 30s))
      << "no picture was stored";

  const auto [name, picture] = NewestBitmap();
  EXPECT_EQ(name, "Image 1280 x 1024");
  ASSERT_EQ(picture.size(), QSize(1280, 1024));
  EXPECT_EQ(picture.pixel(red_.center()), kRed);
  EXPECT_EQ(picture.pixel(red_.topLeft() + QPoint(2, 2)), kRed);
  EXPECT_EQ(picture.pixel(red_.bottomRight() - QPoint(2, 2)), kRed);
  EXPECT_NE(picture.pixel(red_.topLeft() - QPoint(20, 20)), kRed);
  ExpectMainWindowBack();
}

// Escape on the overlay stores nothing; a drag stores exactly what it
// covered. Cancelled first: had it stored anything, there would be two.
TEST_F(ScreenCaptureTest, TheAreaOverlayCancelsWithEscapeAndStoresADraggedRectangle) {
  session_.Run("xdotool", {"key", "ctrl+shift+F12"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !AreaOverlay().isEmpty(); }, 20s))
      << "no overlay";
  session_.Run("xdotool", {"key", "Escape"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return AreaOverlay().isEmpty(); }))
      << "Escape left the overlay up";
  ExpectMainWindowBack();

  ActivateMainWindow();
  session_.Run("xdotool", {"key", "ctrl+shift+F12"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !AreaOverlay().isEmpty(); }, 20s))
      << "no overlay";
  // From 20 pixels above and left of the red window to 40 into it.
  const QPoint from = red_.topLeft() - QPoint(20, 20);
  const QPoint to = red_.topLeft() + QPoint(40, 40);
  session_.Run("xdotool",
               {"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1",
                "mousemove", QString::number(from.x() + 30), QString::number(from.y() + 30),
                "mousemove", QString::number(to.x()), QString::number(to.y()), "mouseup", "1"});
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return BitmapClips() >= 1; }, 30s))
      << "no picture was stored";
  ExpectMainWindowBack();
  EXPECT_EQ(BitmapClips(), 1);

  const auto [name, picture] = NewestBitmap();
  EXPECT_EQ(name, "Image 60 x 60");
  ASSERT_EQ(picture.size(), QSize(60, 60));
  EXPECT_NE(picture.pixel(5, 5), kRed);
  EXPECT_EQ(picture.pixel(25, 25), kRed);
  EXPECT_EQ(picture.pixel(59, 59), kRed);
}

}  // namespace
}  // namespace scrapwell::e2e
