#pragma once

#include <QString>
#include <functional>

#include "platform/window_id.h"

namespace scrapwell {

class BrowserAddressSource;
class WindowSystem;

// Keeps the address of the page shown by the web browser in front, so that a
// copy from a browser that puts no address on the clipboard still gets one.
// Browsers are recognised by title or executable and asked over their
// page-information service; one extra browser, named by its title text, is
// read from its address bar instead.
class BrowserPoll {
 public:
  // `source` may be null where no browser serves page information (X11):
  // the address then comes from the clipboard or the address bar only.
  // `explorer_title` is the title text of the system's own browser, read once
  // at start. `process_events` lets waiting events run during an address-bar
  // scan; may be empty.
  BrowserPoll(const WindowSystem& windows, BrowserAddressSource* source, QString explorer_title,
              std::function<void()> process_events = {});

  // One tick of the poll. `main_window` is the program's own window, which is
  // never polled; `alt_browser_title` is the extra browser's title text
  // (empty for none).
  void Tick(WindowId main_window, const QString& alt_browser_title);

  // Reads the address bar of the top-level window titled exactly `title`:
  // the text of its first child window that holds an address, from the
  // scheme on. Starts from, and without a match returns, the current polled
  // address.
  QString AddressBarScan(const QString& title);

  const QString& polled_address() const { return polled_address_; }
  void set_polled_address(const QString& address) { polled_address_ = address; }
  bool scan_busy() const { return scan_busy_; }
  const QString& explorer_title() const { return explorer_title_; }

 private:
  const WindowSystem& windows_;
  BrowserAddressSource* source_;
  QString explorer_title_;
  std::function<void()> process_events_;
  QString polled_address_;
  bool scan_busy_ = false;
};

// The upper-case file name of the executable behind `window` ("OPERA.EXE").
QString ExecutableFileName(const WindowSystem& windows, WindowId window);

}  // namespace scrapwell
