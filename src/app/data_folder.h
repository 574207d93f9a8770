#pragma once

#include <QString>
#include <QStringList>

#include "store/store_file.h"

namespace scrapwell {

class Registry;
class Shell;

// Chooses where the clip database and the program's other files live:
//  1. a "scrapwell.db3" beside the executable makes the program portable;
//  2. "-LOCAL" anywhere on the command line does the same;
//  3. else the registry's "DataDir", when it names an existing folder;
//  4. else the per-user application-data folder + "Scrapwell" (created), or
//     the program folder when the desktop has none; that choice is written
//     back to "DataDir".
// The registry is neither read nor written in the portable cases.
// `arguments` are the command-line arguments without the program path.
QString ResolveDataFolder(const Shell& shell, Registry& registry, const QStringList& arguments);

// data folder + separator + name, as a native path.
QString DataFilePath(const QString& data_folder, const QString& name);

}  // namespace scrapwell
