#include "platform/x11/autostart_registry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

namespace scrapwell {
namespace {

// Characters that make an Exec argument need quoting, and those that must be
// escaped inside the quotes (the desktop entry format's rules for the "Exec" key).
constexpr char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
constexpr char kEscapedInQuotes[] = "\"`$\\";

QString QuoteExecArgument(const QString& argument) {
  bool needs_quotes = argument.isEmpty();
  for (QChar c : argument)
    needs_quotes = needs_quotes || QByteArray(kReserved).contains(c.toLatin1());
  QString quoted = argument;
  // A literal percent sign is written doubled in any Exec argument.
  quoted.replace('%', "%%");
  if (!needs_quotes) return quoted;
  QString escaped;
  for (QChar c : quoted) {
    if (c.unicode() < 128 && QByteArray(kEscapedInQuotes).contains(c.toLatin1())) escaped += '\\';
    escaped += c;
  }
  return '"' + escaped + '"';
}

// The program path of an Exec line written by QuoteExecArgument (or by hand in
// the same form); the first argument only.
QString UnquoteExecProgram(const QString& exec) {
  QString program;
  if (exec.startsWith('"')) {
    for (qsizetype i = 1; i < exec.size(); ++i) {
      if (exec[i] == '\\' && i + 1 < exec.size()) {
        program += exec[++i];
      } else if (exec[i] == '"') {
        break;
      } else {
        program += exec[i];
      }
    }
  } else {
    program = exec.section(' ', 0, 0);
  }
  program.replace("%%", "%");
  return program;
}

}  // namespace

AutostartRegistry::AutostartRegistry(std::unique_ptr<Registry> inner, QString autostart_folder)
    : inner_(std::move(inner)), folder_(std::move(autostart_folder)) {}

QString AutostartRegistry::DefaultFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/autostart";
}

QString AutostartRegistry::EntryPath() const { return folder_ + "/scrapwell.desktop"; }

bool AutostartRegistry::IsRunValue(RegistryRoot root, const QString& key, const QString& name) {
  return root == RegistryRoot::CurrentUser &&
         key.compare(kRunRegistryKey, Qt::CaseInsensitive) == 0 &&
         name.compare(kRunRegistryValue, Qt::CaseInsensitive) == 0;
}

std::optional<QString> AutostartRegistry::ReadString(RegistryRoot root, const QString& key,
                                                     const QString& name) const {
  if (!IsRunValue(root, key, name)) return inner_->ReadString(root, key, name);
  QFile entry(EntryPath());
  if (!entry.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  QTextStream in(&entry);
  bool in_main_group = false;
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (line.startsWith('[')) in_main_group = line == "[Desktop Entry]";
    if (in_main_group && line.startsWith("Exec=")) return UnquoteExecProgram(line.mid(5));
  }
  return std::nullopt;
}

bool AutostartRegistry::WriteString(RegistryRoot root, const QString& key, const QString& name,
                                    const QString& value) {
  if (!IsRunValue(root, key, name)) return inner_->WriteString(root, key, name, value);
  if (!QDir().mkpath(folder_)) return false;
  // Written whole or not at all: a half-written entry would start nothing.
  QSaveFile entry(EntryPath());
  if (!entry.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  QTextStream out(&entry);
  out << "[Desktop Entry]\n"
      << "Type=Application\n"
      << "Name=Scrapwell\n"
      << "Comment=Clipboard manager\n"
      << "Exec=" << QuoteExecArgument(value) << "\n"
      << "Icon=scrapwell\n"
      << "Terminal=false\n"
      << "X-GNOME-Autostart-enabled=true\n";
  out.flush();
  return entry.commit();
}

bool AutostartRegistry::DeleteValue(RegistryRoot root, const QString& key, const QString& name) {
  if (!IsRunValue(root, key, name)) return inner_->DeleteValue(root, key, name);
  return !QFile::exists(EntryPath()) || QFile::remove(EntryPath());
}

}  // namespace scrapwell
