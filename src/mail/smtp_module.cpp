/*
 * Finds the SMTP module and, through QLibrary, resolves its exported factory to make transports
 * the caller owns.
 */
#include "mail/smtp_module.h"

#include "platform/module_location.h"

namespace scrapwell {

SmtpModule::SmtpModule(const QString& path) : library_(path) {}

QString SmtpModule::Locate(const QString& program_folder, const QString& installed_folder) {
  return LocateModule(kSmtpModuleName, program_folder, installed_folder);
}

std::unique_ptr<SmtpTransport> SmtpModule::Create(QString* error) {
  // resolve loads the library on first use; a missing file or missing symbol both give null.
  auto create = reinterpret_cast<CreateSmtpTransportFunction>(library_.resolve(kSmtpEntryPoint));
  if (!create) {
    if (error) *error = library_.errorString();
    return nullptr;
  }
  return std::unique_ptr<SmtpTransport>(create());
}

}  // namespace scrapwell
