#pragma once

#include <QLibrary>
#include <QString>
#include <memory>

#include "mail/smtp_transport.h"

namespace scrapwell {

// The SMTP conversation (libcurl and the TLS, name lookup and login
// libraries behind it) lives in a library of its own, loaded at the first
// e-mail: linked into the program it would cost every start some 5 MB of
// memory and the time to load some thirty libraries, for a command most
// sessions never use.
//
// The module exports one function of the type below under the name
// kSmtpEntryPoint; the transport it returns is the caller's.
using CreateSmtpTransportFunction = SmtpTransport* (*)();
inline constexpr char kSmtpEntryPoint[] = "ScrapwellCreateSmtpTransport";
inline constexpr char kSmtpModuleName[] = "libscrapwell_smtp.so";

class SmtpModule {
 public:
  // The module at `path`, not loaded yet.
  explicit SmtpModule(const QString& path);
  // Never unloaded: libcurl's global state outlives any send.
  ~SmtpModule() = default;
  SmtpModule(const SmtpModule&) = delete;
  SmtpModule& operator=(const SmtpModule&) = delete;

  // Where the module is: beside the program (the build tree, a portable
  // copy), else in `installed_folder`. Empty when it is in neither.
  static QString Locate(const QString& program_folder, const QString& installed_folder);

  // Loads the module (the first time) and makes a transport; null with the
  // reason in `error` when the module cannot be loaded.
  std::unique_ptr<SmtpTransport> Create(QString* error);

 private:
  QLibrary library_;
};

}  // namespace scrapwell
