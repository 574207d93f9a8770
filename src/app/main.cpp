#include <QLabel>
#include <QMainWindow>
#include <memory>

#include "app/data_folder.h"
#include "app/error_guard.h"
#include "app/upgrade_window.h"
#include "platform/x11/desktop_shell.h"
#include "platform/x11/ini_registry.h"
#include "store/clip_store.h"
#include "store/schema.h"

using namespace scrapwell;

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  QApplication::setApplicationName("Scrapwell");

  DesktopShell shell;
  IniRegistry registry;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();

  std::unique_ptr<ClipStore> store;
  QString data_folder;
  // A failing start-up step shows its error; the window still opens with what
  // was done, and nothing after the failing step runs.
  RunGuarded([&] {
    data_folder = ResolveDataFolder(shell, registry, arguments);
    store = std::make_unique<ClipStore>(DataFilePath(data_folder, kDatabaseFileName));
    TfrmUpdate upgrade_window;
    CreateOrUpgradeSchema(*store, &upgrade_window);
  });

  QMainWindow window;
  window.setWindowTitle("Scrapwell");
  window.setCentralWidget(new QLabel(store ? QString("Clip store: %1").arg(store->file_path())
                                           : QString("No clip store")));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
