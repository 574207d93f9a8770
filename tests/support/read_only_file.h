#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QString>

// Makes a file impossible to write for this process while it lives. A
// permission bit does not stop root (as the tests often run in CI), so root
// marks the file immutable instead, which binds root too.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const QString& path) : path_(path) {
    if (geteuid() != 0) {
      ok_ = QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::ReadUser);
      return;
    }
    ok_ = SetImmutable(true);
  }
  ~ReadOnlyFile() {
    if (!ok_) return;
    if (geteuid() == 0) {
      SetImmutable(false);
    } else {
      QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // False when the file system offers no way to protect it here.
  bool ok() const { return ok_; }

 private:
  bool SetImmutable(bool on) {
    const int fd = open(QFile::encodeName(path_).constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
  }

  QString path_;
  bool ok_ = false;
};
