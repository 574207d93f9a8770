// The viewer's "Web Browser" tab in the started main window, on a fake web
// view (the real one: tests/platform/web_engine_view_test.cpp), and the
// files it keeps in the data folder.
#include "mainwindow/browser/web_browser_tab.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <ostream>
#include <vector>

#include "clips/clip_session.h"
#include "mainwindow/browser/web_address_box.h"
#include "mainwindow/browser/web_history.h"
#include "mainwindow/browser/welcome_page.h"
#include "mainwindow/frame/tfrm_main.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/list/clip_list_view.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_web_view.h"
#include "store/clip_records.h"
#include "store/clip_store.h"
#include "support/actions.h"
#include "support/temp_folder.h"

// Texts and addresses print as text when a check fails.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QUrl& url, std::ostream* out) { *out << url.toString().toStdString(); }
QT_END_NAMESPACE

namespace scrapwell {
namespace {

QStringList TabCaptions(const QTabWidget& tabs) {
  QStringList captions;
  for (int i = 0; i < tabs.count(); ++i) captions.append(tabs.tabText(i));
  return captions;
}

// The main window started on a fresh data folder with the web views of
// `factory` (none: a program without the tab).
class WebBrowserTabTest : public TempFolderTest {
 protected:
  void Start(WebViewFactory factory) {
    shell_ = std::make_unique<FakeShell>(folder(), folder());
    StartupServices services;
    services.resolve_data_folder = [this] { return folder(); };
    services.registry = &registry_;
    services.shell = shell_.get();
    services.make_web_view = std::move(factory);
    window_.set_message_box([](const QString&) {});
    window_.FormCreate(services);
    window_.FormShow();
  }
  void Start() { Start(FakeWebView::Factory(log_)); }

  WebBrowserTab& tab() { return *window_.web_browser_tab(); }
  // The address box on screen, with the focus, as the user types into it.
  WebAddressBox& ShownAddressBox() {
    tab().BringToFront();
    window_.show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
    tab().cboURL->setFocus();
    return *tab().cboURL;
  }
  QTabWidget& tabs() { return *window_.tc1; }
  QString HistoryPath() { return PathOf(kWebHistoryFile); }

  // A text clip of the default category, listed and selected.
  void AddAndSelectClip(const QString& url, const QString& notes = {}) {
    ClipRecord record;
    record.category_id = window_.session().categories.default_cat_id.toLongLong();
    record.name = "page";
    record.type = kClipTypeText;
    record.url = url;
    const qint64 id = InsertClip(*window_.store(), record, "<i>the clip's text</i>");
    if (!notes.isEmpty()) SetClipNotes(*window_.store(), id, notes);
    ClipList& list = window_.clip_list();
    list.FillClipList();
    const std::vector<qint64>& listed = list.model().clip_ids();
    list.SelectRow(static_cast<int>(std::find(listed.begin(), listed.end(), id) - listed.begin()));
    window_.state().last_shown_row = -1;  // the row may be the one shown before
    list.lstDetailsClick();
  }

  FakeWebViewLog log_;
  FakeRegistry registry_;
  std::unique_ptr<FakeShell> shell_;
  ClipSession session_;
  TfrmMain window_{session_};
};

// Nothing of the browser is made at start but the tab and the welcome page.
TEST_F(WebBrowserTabTest, TheViewIsMadeWhenTheTabIsFirstBroughtToTheFront) {
  Start();
  EXPECT_EQ(TabCaptions(tabs()), QStringList({"Clip", "Comments", "Web Browser"}));
  EXPECT_EQ(log_.views_made, 0);
  EXPECT_EQ(tab().webbar, nullptr);
  EXPECT_EQ(ReadFile(PathOf(kWelcomePageFile)), WelcomePageHtml());

  tabs().setCurrentIndex(2);
  EXPECT_EQ(log_.views_made, 1);
  EXPECT_EQ(log_.loads, QList<QUrl>{QUrl::fromLocalFile(PathOf(kWelcomePageFile))});
  ASSERT_NE(tab().webbar, nullptr);
  EXPECT_TRUE(tab().webbar->isVisibleTo(tabs().widget(2)));
  // The viewer's own controls give way; "Reformat Clip" has nothing to do.
  EXPECT_TRUE(window_.viewer().EditView->isHidden());
  EXPECT_FALSE(ActionNamed(window_, "tbReformat")->isEnabled());

  tabs().setCurrentIndex(0);
  tabs().setCurrentIndex(2);
  EXPECT_EQ(log_.views_made, 1);
  EXPECT_EQ(log_.loads.size(), 1);
}

// As a build without Qt WebEngine runs: the viewer as it was, and addresses
// open through the desktop whatever the setting says.
TEST_F(WebBrowserTabTest, WithoutAWebViewTheViewerHasOnlyClipAndComments) {
  Start(WebViewFactory());
  EXPECT_EQ(TabCaptions(tabs()), QStringList({"Clip", "Comments"}));
  EXPECT_EQ(window_.web_browser_tab(), nullptr);
  EXPECT_FALSE(window_.state().browser_available);
  window_.store()->SetSetting("URLLaunch", "1");
  window_.LoadSettings();
  AddAndSelectClip("http://pages.example/a");
  EXPECT_FALSE(ActionNamed(window_, "mnuViewHTML")->isEnabled());

  ActionNamed(window_, "mnuLaunchURL")->trigger();
  EXPECT_EQ(shell_->opened_urls(), QList<QUrl>{QUrl("http://pages.example/a")});
}

struct LaunchCase {
  const char* url_launch;
  const char* address;
  // What the tab loads and what the desktop opens; empty: nothing.
  const char* in_tab;
  const char* on_desktop;
};

class LaunchUrlTest : public WebBrowserTabTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchUrlTest, OpensWhereURLLaunchSaysAndOnlyWebAddresses) {
  const LaunchCase& c = GetParam();
  Start();
  window_.store()->SetSetting("URLLaunch", c.url_launch);
  window_.LoadSettings();
  AddAndSelectClip(c.address);

  ActionNamed(window_, "mnuLaunchURL")->trigger();
  EXPECT_EQ(log_.loads, QString(c.in_tab).isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(c.in_tab)});
  EXPECT_EQ(shell_->opened_urls(),
            QString(c.on_desktop).isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(c.on_desktop)});
  // The page is shown where it loads.
  EXPECT_EQ(tab().Showing(), !QString(c.in_tab).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchUrlTest,
    testing::Values(LaunchCase{"1", "www.pages.example/a", "http://www.pages.example/a", ""},
                    LaunchCase{"0", "www.pages.example/a", "", "http://www.pages.example/a"},
                    // The tab shows no mail: the desktop's mail program does.
                    LaunchCase{"1", "mailto:me@pages.example", "", "mailto:me@pages.example"},
                    LaunchCase{"1", "javascript:alert(document.cookie)", "", ""},
                    LaunchCase{"1", "file:///etc/hostname", "", ""}));

// "Launch URL on Select" loads the page behind the tab the user reads.
TEST_F(WebBrowserTabTest, LaunchOnSelectLoadsWithoutChangingTheTab) {
  Start();
  window_.store()->SetSetting("URLLaunch", "1");
  window_.LoadSettings();
  ActionNamed(window_, "mnuURLOnSelect")->setChecked(true);
  AddAndSelectClip("https://pages.example/b");
  EXPECT_EQ(log_.loads, QList<QUrl>{QUrl("https://pages.example/b")});
  EXPECT_EQ(tabs().currentIndex(), 0);

  // "Launch Clip URL" on the browser's own bar loads the selected clip's
  // address the same way.
  tab().LaunchLocal->trigger();
  EXPECT_EQ(log_.loads.size(), 2);
  EXPECT_EQ(log_.loads.last(), QUrl("https://pages.example/b"));
}

TEST_F(WebBrowserTabTest, ViewAsHtmlShowsCommentsHoldingHtmlElseTheEditorsText) {
  const struct {
    QString notes;
    bool notes_shown;
  } cases[] = {{"<b>HTML</b><script>fetch('file:///etc/hostname')</script>", true},
               {"Version:0.9 StartHTML:42 ... <Html>", true},
               {"a note without markup", false},
               {"", false}};
  Start();
  for (const auto& c : cases) {
    AddAndSelectClip("", c.notes);
    ASSERT_TRUE(ActionNamed(window_, "mnuViewHTML")->isEnabled());
    ActionNamed(window_, "popViewHTML")->trigger();
    ASSERT_FALSE(log_.html_shown.isEmpty());
    EXPECT_EQ(log_.html_shown.last(),
              c.notes_shown ? c.notes : window_.viewer().EditView->toPlainText())
        << c.notes.toStdString();
    EXPECT_TRUE(tab().Showing());
  }
  EXPECT_EQ(window_.viewer().EditView->toPlainText(), "<i>the clip's text</i>");
}

// Each page is remembered once, by its whole address; what is not a page
// worth going back to is not remembered at all.
TEST_F(WebBrowserTabTest, LoadedPagesAreRememberedOnceEach) {
  WriteFile(HistoryPath(), "http://pages.example/a/more\r\n");
  Start();
  tab().BringToFront();
  for (const char* address :
       {"http://pages.example/a", "http://pages.example/a", "about:blank", "scrapwell-clip:page/1",
        "http://pages.example/a/more", "HTTP://PAGES.EXAMPLE/Z"}) {
    FakeWebView::Complete(log_, QUrl(address));
  }
  FakeWebView::Complete(log_, QUrl("http://unreachable.example/"), /*ok=*/false);

  EXPECT_EQ(ReadWebHistory(HistoryPath()),
            QStringList({"http://pages.example/a/more", "http://pages.example/a",
                         "http://pages.example/Z"}));
  QStringList offered;
  for (int i = 0; i < tab().cboURL->count(); ++i) offered.append(tab().cboURL->itemText(i));
  EXPECT_EQ(offered, QStringList({"http://pages.example/a", "http://pages.example/a/more",
                                  "http://pages.example/Z"}));
  // The box shows where the browser is, and the capture takes that address.
  EXPECT_EQ(tab().cboURL->currentText(), "http://unreachable.example/");
  FakeWebView::Complete(log_, QUrl("scrapwell-clip:page/2"));
  EXPECT_EQ(tab().PageAddress(), QString());
}

TEST_F(WebBrowserTabTest, AddressBoxGoesToTypedAddressesButNotToScripts) {
  Start();
  WebAddressBox& box = ShownAddressBox();
  const auto type_and_enter = [&](const QString& text) {
    box.setEditText(text);
    QTest::keyClick(&box, Qt::Key_Return);
  };
  type_and_enter("127.0.0.1:8000/page.html");
  type_and_enter("javascript:alert(1)");
  type_and_enter("data:text/html,<script>alert(1)</script>");
  EXPECT_EQ(log_.loads, QList<QUrl>{QUrl("http://127.0.0.1:8000/page.html")});
  EXPECT_EQ(tab().WebStatus->currentMessage(),
            "Not a web address: data:text/html,<script>alert(1)</script>");

  // A page that finishes loading shows its address, but never over what
  // the user is typing.
  FakeWebView::Complete(log_, QUrl("http://127.0.0.1:8000/page.html"));
  EXPECT_EQ(box.currentText(), "http://127.0.0.1:8000/page.html");
  box.lineEdit()->selectAll();
  QTest::keyClicks(&box, "typing");
  FakeWebView::Complete(log_, QUrl("http://127.0.0.1:8000/next.html"));
  EXPECT_EQ(box.currentText(), "typing");
}

TEST_F(WebBrowserTabTest, AddressBoxCompletesFromItsItemsAndTurnsWwwIntoHttp) {
  Start();
  WebAddressBox& box = ShownAddressBox();
  box.SetAddresses({"http://zeta.example/", "http://alpha.example/a", "http://alpha.example/"});
  box.setEditText("");

  // The typed part stays as typed.
  QTest::keyClicks(&box, "HTTP://AL");
  EXPECT_EQ(box.currentText(), "HTTP://ALpha.example/");
  EXPECT_EQ(box.lineEdit()->selectedText(), "pha.example/");
  QTest::keyClick(&box, Qt::Key_Backspace);  // takes the completion away, adds none
  EXPECT_EQ(box.currentText(), "HTTP://AL");

  box.setEditText("");
  QTest::keyClicks(&box, "www.");
  EXPECT_EQ(box.currentText(), "http://www.");
  EXPECT_EQ(box.lineEdit()->cursorPosition(), 11);

  // Stepping through the items in the closed box goes nowhere.
  const int loads = log_.loads.size();
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(log_.loads.size(), loads);

  // Escape puts back what the box held when it got the focus.
  box.clearFocus();
  box.setEditText("http://before.example/");
  box.setFocus();
  QTest::keyClicks(&box, "xyz");
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_EQ(box.currentText(), "http://before.example/");
}

TEST_F(WebBrowserTabTest, AViewThatCannotBeMadeTakesTheTabAwayForTheRun) {
  Start(FakeWebView::Factory(log_, /*fails=*/true));
  window_.store()->SetSetting("URLLaunch", "1");
  window_.LoadSettings();
  AddAndSelectClip("http://pages.example/a");

  ActionNamed(window_, "mnuLaunchURL")->trigger();
  EXPECT_EQ(shell_->opened_urls(), QList<QUrl>{QUrl("http://pages.example/a")});
  EXPECT_EQ(TabCaptions(tabs()), QStringList({"Clip", "Comments"}));
  EXPECT_FALSE(window_.state().browser_available);
  EXPECT_FALSE(ActionNamed(window_, "mnuViewHTML")->isEnabled());
  EXPECT_TRUE(window_.StatusPanelText(0).contains("no web engine here"));
  // Addresses keep going to the desktop, also after the settings are read
  // again (the Options dialog).
  window_.LoadSettings();
  ActionNamed(window_, "mnuLaunchURL")->trigger();
  EXPECT_EQ(shell_->opened_urls().size(), 2);
}

class WebHistoryFileTest : public TempFolderTest {};

TEST_F(WebHistoryFileTest, AddsWholeLinesAndMendsAnUnendedLastLine) {
  const QString path = PathOf(kWebHistoryFile);
  WriteFile(path, "http://a.example/x\r\nhttp://b.example/");
  EXPECT_FALSE(AddToWebHistory(path, "http://b.example/"));
  EXPECT_TRUE(AddToWebHistory(path, "http://a.example/"));
  EXPECT_EQ(ReadFile(path), "http://a.example/x\r\nhttp://b.example/\r\nhttp://a.example/\r\n");
}

TEST_F(WebHistoryFileTest, WelcomePageIsWrittenOnlyWhenMissing) {
  const QString path = WriteWelcomePageIfMissing(folder());
  EXPECT_EQ(ReadFile(path), WelcomePageHtml());
  WriteFile(path, "<p>my own start page</p>");
  WriteWelcomePageIfMissing(folder());
  EXPECT_EQ(ReadFile(path), "<p>my own start page</p>");
}

}  // namespace
}  // namespace scrapwell
