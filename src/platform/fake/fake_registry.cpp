/*
 * Stores registry string values in one map, keyed by a lower-cased path made of root, key and
 * name, and counts reads and writes.
 */
#include "platform/fake/fake_registry.h"

namespace scrapwell {

QString FakeRegistry::Path(RegistryRoot root, const QString& key, const QString& name) {
  // The Windows registry ignores case in key and value names.
  return QString("%1\\%2\\%3")
      .arg(root == RegistryRoot::CurrentUser ? "HKCU" : "HKLM", key, name)
      .toLower();
}

std::optional<QString> FakeRegistry::ReadString(RegistryRoot root, const QString& key,
                                                const QString& name) const {
  // Failed reads and reads of missing values are counted as well.
  ++read_count_;
  if (fail_reads_) return std::nullopt;
  auto it = values_.find(Path(root, key, name));
  if (it == values_.end()) return std::nullopt;
  return *it;
}

bool FakeRegistry::WriteString(RegistryRoot root, const QString& key, const QString& name,
                               const QString& value) {
  ++write_count_;
  values_[Path(root, key, name)] = value;
  return true;
}

bool FakeRegistry::DeleteValue(RegistryRoot root, const QString& key, const QString& name) {
  // A delete counts as a write even when the value did not exist, and it always reports success.
  ++write_count_;
  values_.remove(Path(root, key, name));
  return true;
}

}  // namespace scrapwell
