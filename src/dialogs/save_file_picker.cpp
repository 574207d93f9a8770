/*
 * Runs a modal save dialog whose default suffix follows the chosen name filter, and returns the
 * picked path, or empty when cancelled.
 */
#include "dialogs/save_file_picker.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace scrapwell {
namespace {

// The extension ("txt") of a filter such as "Text File (*.txt)"; empty for
// "All Files (*)".
QString FilterExtension(const QString& filter) {
  // Takes the word after the first "*.": "Text File (*.txt)" gives "txt", while "All Files (*)"
  // has no match and gives empty, so no suffix is added.
  static const QRegularExpression kExtension(QStringLiteral("\\*\\.(\\w+)"));
  return kExtension.match(filter).captured(1);
}

}  // namespace

QString PickSaveFile(QWidget* parent, const QString& caption, const QStringList& filters) {
  QFileDialog dialog(parent, caption);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(FilterExtension(filters.value(0)));
  // Each change of filter resets the suffix, so "notes" typed under a "*.csv" filter is saved as
  // notes.csv.
  QObject::connect(
      &dialog, &QFileDialog::filterSelected, &dialog,
      [&dialog](const QString& filter) { dialog.setDefaultSuffix(FilterExtension(filter)); });
  if (dialog.exec() != QDialog::Accepted) return {};
  // value(0) gives an empty string rather than failing when no file is selected.
  return dialog.selectedFiles().value(0);
}

}  // namespace scrapwell
