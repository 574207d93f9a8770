#pragma once

// Real peers for the e-mail tests: the SMTP server of smtp_server.py
// (aiosmtpd) on 127.0.0.1, a certificate authority made with openssl for its
// TLS, a server that accepts connections and never answers, and a closed
// port. The target defines SCRAPWELL_SMTP_SERVER_SCRIPT (the script's path).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace scrapwell {

// Debian's Python, which has python3-aiosmtpd (another python3 on the PATH
// may not).
inline constexpr char kSystemPython[] = "/usr/bin/python3";

// A certificate authority of the test's own and a certificate it signed for
// the server, in a temporary folder. The certificate names 127.0.0.1 unless
// told other names (a certificate for another host).
class TestCertificates {
 public:
  explicit TestCertificates(const QString& server_names = "IP:127.0.0.1,DNS:localhost") {
    const QString ext = dir_.filePath("server.ext");
    QFile extensions(ext);
    if (!extensions.open(QIODevice::WriteOnly)) return;
    extensions.write("subjectAltName=" + server_names.toUtf8() +
                     "\n"
                     "basicConstraints=CA:FALSE\n"
                     "keyUsage=critical,digitalSignature\n"
                     "extendedKeyUsage=serverAuth\n");
    extensions.close();
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    ok_ =
        Openssl(QStringList{"req", "-x509"} + ec +
                QStringList{"-keyout", Path("ca.key"), "-out", ca_file(), "-days", "2", "-subj",
                            "/CN=Scrapwell Test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                            "-addext", "keyUsage=critical,keyCertSign,cRLSign"}) &&
        Openssl(QStringList{"req"} + ec +
                QStringList{"-keyout", server_key(), "-out", Path("server.csr"), "-subj",
                            "/CN=Scrapwell test server"}) &&
        Openssl({"x509", "-req", "-in", Path("server.csr"), "-CA", ca_file(), "-CAkey",
                 Path("ca.key"), "-CAcreateserial", "-out", server_certificate(), "-days", "2",
                 "-extfile", ext});
  }

  bool ok() const { return ok_; }
  QString ca_file() const { return Path("ca.pem"); }
  QString server_certificate() const { return Path("server.pem"); }
  QString server_key() const { return Path("server.key"); }

 private:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  static bool Openssl(const QStringList& arguments) {
    QProcess openssl;
    openssl.start("openssl", arguments);
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
  }

  QTemporaryDir dir_;
  bool ok_ = false;
};

struct SmtpServerOptions {
  // Offer STARTTLS with this server certificate.
  const TestCertificates* tls = nullptr;
  // TLS from the first byte instead of STARTTLS.
  bool implicit_tls = false;
  // "user:password": a login is required (over TLS unless auth_in_clear).
  QString auth;
  // AUTH offered and taken in clear as well.
  bool auth_in_clear = false;
  // Every answer this late.
  int reply_delay_ms = 0;
};

// The SMTP server, running from construction to destruction; what it
// received is read back from its folder.
class SmtpTestServer {
 public:
  explicit SmtpTestServer(const SmtpServerOptions& options = {}) {
    QStringList arguments = {SCRAPWELL_SMTP_SERVER_SCRIPT, "--out", out_.path()};
    if (options.tls) {
      arguments +=
          {"--tls-cert", options.tls->server_certificate(), "--tls-key", options.tls->server_key()};
      if (options.implicit_tls) arguments += "--implicit-tls";
    }
    if (!options.auth.isEmpty()) arguments += {"--auth", options.auth};
    if (options.auth_in_clear) arguments += "--auth-in-clear";
    if (options.reply_delay_ms > 0) {
      arguments += {"--reply-delay-ms", QString::number(options.reply_delay_ms)};
    }
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(kSystemPython, arguments);
    while (process_.waitForReadyRead(20000)) {
      const QByteArray line = process_.readLine().trimmed();
      if (line.startsWith("READY ")) {
        port_ = line.mid(6).toInt();
        return;
      }
    }
  }
  ~SmtpTestServer() {
    process_.kill();
    process_.waitForFinished();
  }

  // 0 when the server did not start.
  int port() const { return port_; }
  // The "smtpserver" setting that names it.
  QString address() const { return "127.0.0.1:" + QString::number(port_); }

  // The commands received, by name, with CONNECT for each connection.
  QStringList Commands() const {
    QFile log(QDir(out_.path()).filePath("commands.log"));
    if (!log.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  // The messages received, in order (see smtp_server.py for their fields).
  std::vector<QJsonObject> Messages() const {
    std::vector<QJsonObject> messages;
    for (int number = 1;; ++number) {
      QFile record(QDir(out_.path()).filePath(QString("message-%1.json").arg(number)));
      if (!record.open(QIODevice::ReadOnly)) return messages;
      messages.push_back(QJsonDocument::fromJson(record.readAll()).object());
    }
  }

 private:
  QTemporaryDir out_;
  QProcess process_;
  int port_ = 0;
};

// A server that takes connections (the system completes them from its
// backlog) and never says a word.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(fd_, 16) != 0 || getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size)) {
      return;
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    if (fd_ >= 0) close(fd_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;

  int port() const { return port_; }
  QString address() const { return "127.0.0.1:" + QString::number(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A port on 127.0.0.1 that nothing listens on: taken and let go again.
inline int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  if (fd >= 0) close(fd);
  return port;
}

}  // namespace scrapwell
