#pragma once

#include <QString>

namespace scrapwell {

// True when `text` is one plain e-mail address, "local@domain", and nothing
// else: printable ASCII without spaces, exactly one '@' with something on
// both sides, a domain of letters, digits, '-' and '.', and none of the
// characters that separate addresses or add a name or a comment to one
// (,;<>()[]:"\). An address goes into the message's headers and the SMTP
// commands as it is, so a line break in it could add headers or commands of
// its own; and a field that names several people must not quietly mail them
// all.
bool IsSingleMailAddress(const QString& text);

}  // namespace scrapwell
