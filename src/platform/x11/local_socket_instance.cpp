#include "platform/x11/local_socket_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace scrapwell {
namespace {

constexpr int kSendTimeoutMs = 1000;

}  // namespace

LocalSocketInstance::LocalSocketInstance(QString folder, QObject* parent)
    : SingleInstance(parent), folder_(std::move(folder)) {}

LocalSocketInstance::~LocalSocketInstance() {
  if (server_) server_->close();
}

QString LocalSocketInstance::DefaultFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(runtime).exists()) return runtime + "/scrapwell";
  return QDir::tempPath() + QString("/scrapwell-%1").arg(getuid());
}

bool LocalSocketInstance::PrepareFolder() const {
  const QByteArray path = QFile::encodeName(folder_);
  if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(path.constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

QString LocalSocketInstance::SocketPath() const { return folder_ + "/instance.sock"; }

bool LocalSocketInstance::Claim() {
  if (!PrepareFolder()) {
    // Without a private folder there is no safe place for the lock; running a
    // second instance is the lesser evil than not starting at all.
    qWarning("Scrapwell: no private runtime folder at %s; single-instance check skipped",
             qPrintable(folder_));
    return true;
  }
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
