/*
 * Reads the browser's window title from the local-machine registry and falls back to the stock
 * title when the value is absent, blank or only whitespace.
 */
#include "platform/internet_explorer_title.h"

#include "platform/registry.h"

namespace scrapwell {

QString InternetExplorerTitle(const Registry& registry) {
  const std::optional<QString> value = registry.ReadString(
      RegistryRoot::LocalMachine, "Software\\Microsoft\\Internet Explorer\\Main\\", "Window Title");
  // A missing value becomes an empty string, so it reaches the same fallback.
  const QString title = value.value_or(QString()).trimmed();
  return title.isEmpty() ? QStringLiteral("Microsoft Internet Explorer") : title;
}

}  // namespace scrapwell
