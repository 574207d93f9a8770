#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A real web server for the browser tests: `python3 -m http.server` on
// 127.0.0.1 only, on a free port, serving the files of one folder. Every
// request it gets is logged, whatever its method, so a test can tell what
// reached it.
class LocalHttpServer {
 public:
  explicit LocalHttpServer(const QString& folder) : folder_(folder) {}
  ~LocalHttpServer() {
    server_.kill();
    server_.waitForFinished(2000);
  }

  // False when the server did not come up within a few seconds.
  bool Start() {
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start("python3",
                  {"-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", folder_});
    const QRegularExpression port_line(R"(port (\d+))");
    const QDeadlineTimer deadline(5000);
    while (port_ == 0 && !deadline.hasExpired() && server_.state() != QProcess::NotRunning) {
      server_.waitForReadyRead(100);
      output_ += server_.readAll();
      const QRegularExpressionMatch match = port_line.match(QString::fromUtf8(output_));
      if (match.hasMatch()) port_ = match.captured(1).toInt();
    }
    return port_ != 0;
  }

  int port() const { return port_; }
  // The address of `path` ("/page.html") on this server.
  QString Url(const QString& path) const {
    return QString("http://127.0.0.1:%1%2").arg(port_).arg(path);
  }

  // The paths of every request logged so far, in order ("/page.html",
  // "/leak?x").
  QStringList RequestedPaths() {
    while (server_.waitForReadyRead(50)) output_ += server_.readAll();
    output_ += server_.readAll();
    QStringList paths;
    const QRegularExpression request_line(R"re("[A-Z]+ (\S+) HTTP/)re");
    auto lines = request_line.globalMatch(QString::fromUtf8(output_));
    while (lines.hasNext()) paths.append(lines.next().captured(1));
    return paths;
  }

 private:
  QString folder_;
  QProcess server_;
  QByteArray output_;
  int port_ = 0;
};
