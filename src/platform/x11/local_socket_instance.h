#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

#include "platform/single_instance.h"

class QLocalServer;

namespace scrapwell {

// One instance per user through a lock file and a local socket, both in a
// folder only the user can enter ($XDG_RUNTIME_DIR/scrapwell, else
// /tmp/scrapwell-<uid>). Another user can neither see the lock nor connect to
// the socket, so a second start by someone else starts its own instance and
// never reaches this one. A lock left by a crashed process is taken over.
class LocalSocketInstance : public SingleInstance {
  Q_OBJECT
 public:
  explicit LocalSocketInstance(QString folder = DefaultFolder(), QObject* parent = nullptr);
  ~LocalSocketInstance() override;

  static QString DefaultFolder();

  bool Claim() override;
  void SendActivation() override;

  const QString& folder() const { return folder_; }

 private:
  // Creates the folder with mode 0700 and checks that it belongs to this user
  // and nobody else can enter it (a folder planted by another user in /tmp is
  // refused).
  bool PrepareFolder() const;
  void OnNewConnection();
  QString SocketPath() const;

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
};

}  // namespace scrapwell
