#pragma once

#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/single_instance.h"

class QLocalServer;

namespace scrapwell {

// One instance per user through a lock file and a local socket, both in a
// folder only the user can enter: the first of the candidate folders that
// is, or can be made, private. Another user can neither see the lock nor
// connect to the socket, so a second start by someone else starts its own
// instance and never reaches this one. A lock left by a crashed process is
// taken over.
class LocalSocketInstance : public SingleInstance {
  Q_OBJECT
 public:
  explicit LocalSocketInstance(QStringList candidate_folders = DefaultFolders(),
                               QObject* parent = nullptr);
  ~LocalSocketInstance() override;

  // $XDG_RUNTIME_DIR/scrapwell, then a folder in the user's data location
  // ($XDG_DATA_HOME/Scrapwell/instance). Never a folder under /tmp: anyone
  // can make one there first, and every start of this user must find the
  // same lock.
  static QStringList DefaultFolders();

  bool Claim() override;
  void SendActivation() override;

  // The folder of the lock and the socket; empty before Claim() or when no
  // candidate was private.
  const QString& folder() const { return folder_; }

 private:
  // Creates `folder` with mode 0700 and checks that it belongs to this user
  // and nobody else can enter it (a folder planted by another user is
  // refused).
  static bool PrepareFolder(const QString& folder);
  void OnNewConnection();
  QString SocketPath() const;

  QStringList candidate_folders_;
  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace scrapwell
