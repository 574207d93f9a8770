#pragma once

#include <QString>

namespace scrapwell {

// Where the program's module `file_name` is: beside the program (the build
// tree, a portable copy), else in `installed_folder`. Empty when it is in
// neither.
QString LocateModule(const QString& file_name, const QString& program_folder,
                     const QString& installed_folder);

}  // namespace scrapwell
