#include "capture/browser_poll.h"

#include <QFileInfo>

#include "platform/browser_address_source.h"
#include "platform/window_system.h"
#include "richtext/code_page.h"

namespace scrapwell {
namespace {

// The address schemes an address bar shows, in the order they are looked for.
constexpr const char* kAddressSchemes[] = {"http://", "ftp://", "https://", "file://"};

// The text from the first scheme found on, or empty.
QString AddressIn(const QString& text) {
  for (const char* scheme : kAddressSchemes) {
    const qsizetype at = text.indexOf(QLatin1String(scheme));
    if (at >= 0) return text.mid(at);
  }
  return QString();
}

}  // namespace

QString ExecutableFileName(const WindowSystem& windows, WindowId window) {
  return QFileInfo(windows.ProcessExecutable(window)).fileName().toUpper();
}

BrowserPoll::BrowserPoll(const WindowSystem& windows, BrowserAddressSource* source,
                         QString explorer_title, std::function<void()> process_events)
    : windows_(windows),
      source_(source),
      explorer_title_(std::move(explorer_title)),
      process_events_(std::move(process_events)) {}

void BrowserPoll::Tick(WindowId main_window, const QString& alt_browser_title) {
  const WindowId foreground = windows_.ForegroundWindow();
  if (foreground == main_window) return;
  const QString title = windows_.WindowText(foreground);
  if (!alt_browser_title.isEmpty() && title.contains(alt_browser_title) && !scan_busy_) {
    polled_address_ = AddressBarScan(title);
  }
  QString service;
  if (title.contains(explorer_title_)) {
    service = "Iexplore";
  } else if (ExecutableFileName(windows_, foreground) == QLatin1String("OPERA.EXE")) {
    service = "Opera";
  } else if (title.contains(QLatin1String("Netscape"))) {
    service = "Netscape";
  } else {
    return;
  }
  // A browser that does not serve the conversation leaves the address as it was.
  if (!source_) return;
  if (const auto reply = source_->Request(service, "WWW_GetWindowInfo", "0xFFFFFFFF")) {
    polled_address_ = DecodeEightBitText(*reply);
  }
}

QString BrowserPoll::AddressBarScan(const QString& title) {
  scan_busy_ = true;
  // Cleared also when a step throws, so the poll never stops scanning for good.
  struct Busy {
    bool& flag;
    ~Busy() { flag = false; }
  } busy{scan_busy_};

  QString result = polled_address_;
  // Windows without a title belong, with their children, to the last titled
  // top-level window before them.
  const bool every_match = title.contains(QLatin1String("MyIE2"));
  bool inside = false;
  bool found = false;
  for (const WindowId top : windows_.TopLevelWindows()) {
    const QString top_text = windows_.WindowText(top);
    if (!top_text.isEmpty()) {
      if (inside) break;
      inside = top_text == title;
    }
    if (process_events_) process_events_();
    if (!inside) continue;
    for (const WindowId child : windows_.ChildWindows(top)) {
      const QString address = AddressIn(windows_.WindowText(child));
      if (process_events_) process_events_();
      if (address.isEmpty()) continue;
      result = address;
      found = true;
      if (!every_match) break;
    }
    if (found && !every_match) break;
  }
  if (result.size() > 2 && result.endsWith(QLatin1String(".."))) result.chop(2);
  return result;
}

}  // namespace scrapwell
