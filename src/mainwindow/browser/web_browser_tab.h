#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/web_view.h"

class QAction;
class QMenu;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QWidget;

namespace scrapwell {

class CommandSet;
class WebAddressBox;
struct MainState;

// What the browser tab works with; everything outlives it.
struct WebBrowserTabServices {
  MainState& state;
  // "Launch Clip URL" is enabled with "&Launch URL".
  const CommandSet& commands;
  // `tc1`: the tab adds its page "Web Browser" as the third.
  QTabWidget& tabs;
  // `ViewerPop`, opened on the pages.
  QMenu& popup;
  // The data folder, with "_history" and "index.html".
  const QString& data_folder;
  // Makes the web view, the first time the tab is used.
  WebViewFactory make_view;
  // The URL cell of the clip list's selected row; empty when none is.
  std::function<QString()> selected_clip_address;
};

// The viewer's third tab, "Web Browser": a web view under the toolbar
// `webbar` ("Launch Clip URL", "Back", "Forward", the address box `cboURL`,
// "Stop", "Refresh", "Toggle full view") and over the status bar
// `WebStatus`. Every address a page was loaded from is kept in "_history"
// and offered by the address box.
//
// The tab's page is there from the start, empty: the view, the bars and the
// history are made the first time the tab is used (brought to the front, or
// asked to show a page), so that a start never waits for the web engine.
// When the view cannot be made then, the tab goes away and the program goes
// on without it (Unavailable).
class WebBrowserTab : public QObject {
  Q_OBJECT
 public:
  explicit WebBrowserTab(WebBrowserTabServices services, QObject* parent = nullptr);
  ~WebBrowserTab() override;

  // Start-up: writes the welcome page "index.html" when it is missing.
  void Start();

  // The tab is in front.
  bool Showing() const;
  // The web view has been made.
  bool Created() const { return view_ != nullptr; }
  // Brings the tab to the front (making the view if need be).
  void BringToFront();
  // Loads `url`, and brings the tab to the front when `to_front`. False when
  // the view cannot be made.
  bool Navigate(const QUrl& url, bool to_front);
  // Shows `html` as a page (no script runs in it, it reaches no local
  // file) and brings the tab to the front.
  void ShowHtml(const QString& html);
  // The address of the page shown, when it is one worth keeping (a clip
  // shown as a page is not); empty otherwise.
  QString PageAddress() const;
  // Copies the page's selection.
  void CopySelection();
  // "Delete Web History": the address box offers no address any more.
  void ForgetAddresses();

  // The toolbar.
  void LaunchLocalClick();
  void tbWBBackClick();
  void tbWBForwardClick();
  void tbStopClick();
  void tbWBReloadClick();
  // The view's reports.
  void WebBrowser1NavigateComplete2(const QUrl& url, bool ok);
  void WebBrowser1StatusTextChange(const QString& text);

  // Made with the view; null before.
  QToolBar* webbar = nullptr;
  WebAddressBox* cboURL = nullptr;
  QStatusBar* WebStatus = nullptr;
  QAction* LaunchLocal = nullptr;
  QAction* tbWBBack = nullptr;
  QAction* tbWBForward = nullptr;
  QAction* tbStop = nullptr;
  QAction* tbWBReload = nullptr;
  QAction* tbWBFullView = nullptr;

 signals:
  // The toolbar's full-view button.
  void FullPaneRequested();
  // The web view could not be made: the tab is gone, for the rest of the
  // run. `reason` says why.
  void Unavailable(const QString& reason);

 private:
  // Makes the view, the bars and the address list the first time; false
  // (and the tab gone) when the view cannot be made.
  bool EnsureCreated();
  void BuildBars();
  QAction* AddButton(const char* name, const char* caption, const char* icon);
  void GoTo(const QString& typed);
  QString HistoryPath() const;
  void OnTabChanged(int index);

  WebBrowserTabServices s_;
  // The tab's page in `tc1`; null once the tab is gone.
  QWidget* page_ = nullptr;
  std::unique_ptr<WebView> view_;
};

}  // namespace scrapwell
