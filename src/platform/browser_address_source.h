#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace scrapwell {

// Asks a running web browser for the page it shows, in the shape of a DDE
// client conversation (service such as "Netscape", topic "WWW_GetWindowInfo",
// item "0xFFFFFFFF", text request).
//
// On X11 no browser serves such a conversation: the X11 source never sets up
// a link. Tests script the replies with the fake.
class BrowserAddressSource {
 public:
  virtual ~BrowserAddressSource() = default;

  // Opens a conversation with `service` on `topic`, requests `item` as text
  // (waiting at most ten seconds) and closes the conversation.
  // nullopt: no link could be set up (no such server). An empty array: the
  // link was open but no data came back. Otherwise the reply's 8-bit text.
  virtual std::optional<QByteArray> Request(const QString& service, const QString& topic,
                                            const QString& item) = 0;
};

}  // namespace scrapwell
