#pragma once

#include <QList>
#include <QMap>

#include "platform/browser_address_source.h"

namespace scrapwell {

// Browsers that answer as a test scripts them. A service without a script
// has no server: no link is set up.
class FakeBrowserAddressSource : public BrowserAddressSource {
 public:
  struct Call {
    QString service, topic, item;
  };

  // `reply` empty: the link opens but no data comes back.
  void SetReply(const QString& service, const QByteArray& reply) { replies_[service] = reply; }
  void RemoveServer(const QString& service) { replies_.remove(service); }
  const QList<Call>& calls() const { return calls_; }

  std::optional<QByteArray> Request(const QString& service, const QString& topic,
                                    const QString& item) override {
    calls_.append({service, topic, item});
    auto found = replies_.constFind(service);
    if (found == replies_.constEnd()) return std::nullopt;
    return *found;
  }

 private:
  QMap<QString, QByteArray> replies_;
  QList<Call> calls_;
};

}  // namespace scrapwell
