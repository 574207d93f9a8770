#pragma once

#include <QPoint>
#include <QString>
#include <QUrl>
#include <functional>

class QModelIndex;

namespace scrapwell {

class ClipListView;

// Where a clip's web address may be opened.
struct ClipAddressOpeners {
  // The user's browser (the desktop's program for the address); may be
  // empty (the address is then not opened).
  std::function<void(const QUrl&)> open_address;
  // The viewer's "Web Browser" tab, brought to the front when `to_front`;
  // false when the tab cannot show it. May be empty (no such tab).
  std::function<bool(const QUrl&, bool to_front)> open_in_browser_tab;
};

// Opens a web address: in the "Web Browser" tab when `in_browser_tab` (the
// setting "URLLaunch" is 1), else, and for a mail address or when the tab
// cannot show it, with the program the desktop uses for it. Only what passes
// the list's address check opens (WebAddressUrl). Returns the note for the
// status bar when the address is refused, else an empty text.
QString OpenClipAddress(const ClipAddressOpeners& openers, bool in_browser_tab,
                        const QString& address, bool to_front);

// Whether a click released at `at` on cell `index` of the list hit the
// underlined text of an address: in the "URL" column any web address, in
// the others only one that names its scheme.
bool ClickedOnAddress(const ClipListView& view, const QModelIndex& index, QPoint at);

}  // namespace scrapwell
