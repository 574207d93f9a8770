#include "platform/x11/local_socket_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <algorithm>

namespace scrapwell {
namespace {

constexpr int kSendTimeoutMs = 1000;

}  // namespace

LocalSocketInstance::LocalSocketInstance(QStringList candidate_folders, QObject* parent)
    : SingleInstance(parent), candidate_folders_(std::move(candidate_folders)) {}

LocalSocketInstance::~LocalSocketInstance() {
  if (server_) server_->close();
}

QStringList LocalSocketInstance::DefaultFolders() {
  QStringList folders;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(runtime).exists()) folders << runtime + "/scrapwell";
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!data.isEmpty()) folders << data + "/Scrapwell/instance";
  return folders;
}

bool LocalSocketInstance::PrepareFolder(const QString& folder) {
  // The parents are the user's own folders (the runtime or the data folder).
  QDir().mkpath(QFileInfo(folder).absolutePath());
  const QByteArray path = QFile::encodeName(folder);
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(path.constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

QString LocalSocketInstance::SocketPath() const { return folder_ + "/instance.sock"; }

bool LocalSocketInstance::Claim() {
  const auto chosen = std::find_if(candidate_folders_.cbegin(), candidate_folders_.cend(),
                                   [](const QString& folder) { return PrepareFolder(folder); });
  if (chosen == candidate_folders_.cend()) {
    // Without a private folder there is no safe place for the lock; running a
    // second instance is the lesser evil than not starting at all.
    qWarning("Scrapwell: no private folder for the instance lock in %s; "
             "single-instance check skipped",
             qPrintable(candidate_folders_.join(", ")));
    return true;
  }
  folder_ = *chosen;
  lock_ = std::make_unique<QLockFile>(folder_ + "/instance.lock");
  // A lock whose process no longer runs is taken over at once; a lock's age
  // alone must never make it stale, since the first instance runs for days.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(0)) {
    lock_.reset();
    return false;
  }
  // The socket of a crashed instance may still be there; we hold the lock, so
  // it is not in use.
  QLocalServer::removeServer(SocketPath());
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &LocalSocketInstance::OnNewConnection);
  if (!server_->listen(SocketPath())) {
    qWarning("Scrapwell: cannot listen on %s: %s", qPrintable(SocketPath()),
             qPrintable(server_->errorString()));
  }
  return true;
}

void LocalSocketInstance::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      while (socket->canReadLine()) {
        if (socket->readLine().trimmed() == kActivateMessage) emit ActivationRequested();
      }
    });
  }
}

void LocalSocketInstance::SendActivation() {
  QLocalSocket socket;
  socket.connectToServer(SocketPath());
  if (!socket.waitForConnected(kSendTimeoutMs)) return;
  socket.write(QByteArray(kActivateMessage) + '\n');
  socket.waitForBytesWritten(kSendTimeoutMs);
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kSendTimeoutMs);
}

}  // namespace scrapwell
