#pragma once

#include <QString>

namespace scrapwell {

class Registry;

// The title-bar text by which the browser poll recognises the system's own
// web browser: the value "Window Title" under HKEY_LOCAL_MACHINE
// "Software\Microsoft\Internet Explorer\Main\", trimmed, or
// "Microsoft Internet Explorer" when it is missing or empty. On Linux the key
// does not exist unless the user puts it into the registry file, so the
// default text is the usual answer.
QString InternetExplorerTitle(const Registry& registry);

}  // namespace scrapwell
