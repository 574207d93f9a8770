/*
 * Tries the program folder and then the installed folder, and returns the first path that names an
 * existing regular file.
 */
#include "platform/module_location.h"

#include <QDir>
#include <QFileInfo>

namespace scrapwell {

QString LocateModule(const QString& file_name, const QString& program_folder,
                     const QString& installed_folder) {
  for (const QString& folder : {program_folder, installed_folder}) {
    // An empty folder is skipped, so the file is never looked for in the current directory.
    if (folder.isEmpty()) continue;
    const QString path = QDir(folder).filePath(file_name);
    if (QFileInfo(path).isFile()) return path;
  }
  return QString();
}

}  // namespace scrapwell
