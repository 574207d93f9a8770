#pragma once

#include "platform/browser_address_source.h"

namespace scrapwell {

// X11 browsers serve no DDE conversations (and no equivalent that names the
// page in front), so no link is ever set up: the browser poll keeps its last
// address and clips get their page from the browsers' own source-address
// clipboard targets instead.
class NoDdeBrowserAddressSource : public BrowserAddressSource {
 public:
  std::optional<QByteArray> Request(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
};

}  // namespace scrapwell
