#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace scrapwell {

// The save dialog of the commands that write files: it asks before
// overwriting, starts with no name, and a name typed without an extension
// gets the one of the filter chosen. `filters` are Qt name filters, such as
// "Text File (*.txt)". Empty when cancelled.
QString PickSaveFile(QWidget* parent, const QString& caption, const QStringList& filters);

}  // namespace scrapwell
