#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "mainwindow/commands/list_export.h"

class QTableView;

namespace scrapwell {

class ClipListModel;
class CommandSet;

// What "Export Category List" works with; everything outlives it.
struct ExportCommandsServices {
  const CommandSet& commands;
  // The list's rows, every one of them listed first (a long category comes
  // in pieces).
  std::function<const ClipListModel&()> complete_listing;
  // The list's view: its column order, widths and colours.
  const QTableView& view;
  // The save dialog (PickSaveFile): the name to write, empty when cancelled.
  std::function<QString(const QString& caption, const QStringList& filters)> pick_save_file;
  // An error box.
  std::function<void(const QString& text)> show_error;
};

// "File → Export Category List": the clip list on screen, every row of it,
// into a text, CSV or HTML file (list_export.h), by the name's extension.
class ExportCommands : public QObject {
  Q_OBJECT
 public:
  explicit ExportCommands(ExportCommandsServices services, QObject* parent = nullptr);

  void ExportCategoryList1Click();
  // The list as it is on screen, every row read.
  ListExport ListToExport() const;

 private:
  ExportCommandsServices s_;
};

}  // namespace scrapwell
