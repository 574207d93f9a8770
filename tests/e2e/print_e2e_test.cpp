// Printing in the real program: "File → Print Preview" on a long clip, read
// over the accessibility bus, and Ctrl+P through Qt's own print dialog into
// its PDF file.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include "e2e/accessibility_reader.h"
#include "e2e/desktop_session.h"

namespace scrapwell::e2e {
namespace {

class PrintTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Start()) << session_.error().toStdString(); }
  void TearDown() override { DesktopSession::EndProgram(program_.get()); }

  // A clip of `count` lines "Line n", the newest, so it is shown at start.
  void AddLongClip(int count) {
    QStringList lines;
    for (int line = 1; line <= count; ++line) lines.append(QString("Line %1").arg(line));
    session_.AddTextClip(lines.join("\r\n"));
  }

  // `accessible`: the preview is read over the accessibility bus.
  void StartProgram(bool accessible = false) {
    program_ = accessible ? session_.StartAccessibleProgram() : session_.StartProgram();
    ASSERT_TRUE(session_.WaitForMainWindow()) << "no main window";
    main_window_ = session_.MainWindowId();
    Keys({"windowactivate", "--sync", main_window_});
    ASSERT_TRUE(DesktopSession::WaitFor([&] { return ActiveWindow() == main_window_; }));
    QThread::msleep(500);  // the first clip is shown
  }

  void Keys(const QStringList& arguments) const { session_.Run("xdotool", arguments); }
  QString ActiveWindow() const { return session_.Run("xdotool", {"getactivewindow"}); }
  QString WindowNamed(const QString& title) const { return session_.WindowNamed(title); }

  DesktopSession session_;
  std::unique_ptr<QProcess> program_;
  QString main_window_;
};

TEST_F(PrintTest, ThePreviewOfALongClipCountsItsPagesAndNextMovesOn) {
  const QString bus = session_.StartSessionBus();
  ASSERT_FALSE(bus.isEmpty()) << "no session bus";
  ASSERT_TRUE(session_.MakeStore());
  AddLongClip(200);
  StartProgram(/*accessible=*/true);

  Keys({"key", "alt+f"});
  QThread::msleep(300);  // the menu opens
  Keys({"key", "v"});    // "Print Pre&view ..."
  QString preview;
  ASSERT_TRUE(DesktopSession::WaitFor([&] {
    return !(preview = WindowNamed("Print Preview")).isEmpty();
  })) << "no preview window";

  const AccessibilityReader reader(bus);
  const QRegularExpression page_label("^Page (\\d+) of (\\d+)$");
  const auto shown_page = [&] {
    for (const QString& name : reader.NamesInWindow("Print Preview")) {
      const QRegularExpressionMatch match = page_label.match(name);
      if (match.hasMatch()) return match.captured(0);
    }
    return QString();
  };
  QString label;
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !(label = shown_page()).isEmpty(); }))
      << "no page label in the preview";
  const QRegularExpressionMatch first = page_label.match(label);
  EXPECT_EQ(first.captured(1), "1");
  const int pages = first.captured(2).toInt();
  EXPECT_GE(pages, 4);  // 200 lines of 10 points, about 55 a page

  Keys({"windowactivate", "--sync", preview});
  Keys({"key", "alt+n"});  // "&Next"
  EXPECT_TRUE(DesktopSession::WaitFor([&] {
    return shown_page() == QString("Page 2 of %1").arg(pages);
  })) << shown_page().toStdString();
  Keys({"key", "Escape"});
  EXPECT_TRUE(DesktopSession::WaitFor([&] { return WindowNamed("Print Preview").isEmpty(); }));
}

TEST_F(PrintTest, CtrlPPrintsTheShownClipThroughThePrintDialogIntoAPdfFile) {
  ASSERT_TRUE(session_.MakeStore());
  AddLongClip(80);
  StartProgram();

  Keys({"key", "ctrl+p"});
  QString dialog;
  ASSERT_TRUE(DesktopSession::WaitFor([&] { return !(dialog = WindowNamed("Print")).isEmpty(); },
                                      std::chrono::seconds(20)))
      << "no print dialog";
  Keys({"windowactivate", "--sync", dialog});
  QThread::msleep(500);
  // With no printer installed the dialog prints to a PDF file named after
  // the document, in the home folder.
  Keys({"key", "Return"});
  const QString pdf = session_.home() + "/Scrapwell Document.pdf";
  ASSERT_TRUE(
      DesktopSession::WaitFor([&] { return QFileInfo(pdf).size() > 0; }, std::chrono::seconds(20)))
      << "no PDF; files in the home folder: "
      << QDir(session_.home()).entryList(QDir::Files).join(", ").toStdString();
  QThread::msleep(500);  // written to its end
  const QString text = session_.Run("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(text.contains("Line 1")) << text.left(300).toStdString();
  EXPECT_TRUE(text.contains("Line 80"));
  EXPECT_TRUE(text.contains("Page 2"));
}

}  // namespace
}  // namespace scrapwell::e2e
