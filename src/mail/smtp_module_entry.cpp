// The SMTP module's entry point, which SmtpModule looks up by name.
#include <QtGlobal>
#include <type_traits>

#include "mail/smtp_module.h"
#include "mail/smtp_sender.h"

extern "C" Q_DECL_EXPORT scrapwell::SmtpTransport* ScrapwellCreateSmtpTransport() {
  static_assert(std::is_same_v<decltype(&ScrapwellCreateSmtpTransport),
                               scrapwell::CreateSmtpTransportFunction>);
  return new scrapwell::SmtpSender;
}
