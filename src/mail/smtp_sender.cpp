#include "mail/smtp_sender.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <vector>

#include "mail/mail_address.h"

namespace scrapwell {
namespace {

// How long one wait for the network may last before the loop looks at the
// cancel flag again; Cancel wakes the wait at once anyway.
constexpr int kPollMs = 1000;
// The longest line of a message SMTP carries, without its CR LF.
constexpr qsizetype kMaxLineLength = 998;

std::once_flag curl_started;

void StartCurl() {
  std::call_once(curl_started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The libcurl objects of one send, released in the order libcurl needs: the
// transfer out of the multi handle, the transfer, then what it read from.
struct CurlHandles {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  curl_mime* mime = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* recipients = nullptr;
  bool added = false;

  CurlHandles() : multi(curl_multi_init()), easy(curl_easy_init()) {}
  CurlHandles(const CurlHandles&) = delete;
  CurlHandles& operator=(const CurlHandles&) = delete;
  ~CurlHandles() {
    if (added) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(recipients);
    if (multi) curl_multi_cleanup(multi);
  }
};

// A header value as it may stand in the message: ASCII text as it is,
// anything else (accents, line breaks) as one UTF-8 encoded word, so no
// value can end its header line and start another.
QByteArray HeaderText(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() >= 0x7f) {
      return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
    }
  }
  return text.toLatin1();
}

QByteArray Url(const SmtpRequest& request) {
  const QString scheme = request.tls == SmtpTls::kImplicitTls ? "smtps" : "smtp";
  const QString host =
      request.server.host.contains(':') ? "[" + request.server.host + "]" : request.server.host;
  return (scheme + "://" + host + ":" + QString::number(request.server.port)).toUtf8();
}

QByteArray MessageId(const QString& from) {
  const QString domain = from.mid(from.indexOf('@') + 1);
  return "<" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" +
         domain.toLatin1() + ">";
}

// The encoding of the message's text: as it is when that is 7-bit text in
// lines SMTP allows, else base64. (Not quoted-printable: libcurl cannot tell
// its size beforehand, and the progress would have no total.)
const char* BodyEncoding(const QByteArray& body) {
  qsizetype line_start = 0;
  for (qsizetype i = 0; i < body.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(body[i]);
    if (c >= 0x80 || c == 0) return "base64";
    if (c == '\n') line_start = i + 1;
    if (i - line_start >= kMaxLineLength) return "base64";
  }
  return "7bit";
}

// The first word of a command line the client sends, in capitals.
QByteArray CommandName(const char* data, size_t size) {
  QByteArray name;
  for (size_t i = 0; i < size && i < 16; ++i) {
    if (data[i] == ' ' || data[i] == '\r' || data[i] == '\n') break;
    name += data[i];
  }
  return name.toUpper();
}

}  // namespace

// The status texts and progress of one send, and its cancel flag.
struct SmtpConversation {
  const SmtpEvents& events;
  const std::atomic<bool>& cancelled;
  bool connected = false;
  curl_off_t sent = -1;
  curl_off_t total = -1;
  // The sockets libcurl has open for this send.
  std::vector<curl_socket_t> sockets{};

  void Status(const QString& text) const {
    if (events.status) events.status(text);
  }
};

namespace {

// libcurl's trace of the conversation, read only for the status texts. Only
// the name of each command is looked at: the lines after AUTH carry the
// login, and nothing of them may leave this function.
int OnTrace(CURL*, curl_infotype type, char* data, size_t size, void* context) {
  auto& conversation = *static_cast<SmtpConversation*>(context);
  if (type == CURLINFO_HEADER_IN && !conversation.connected) {
    conversation.connected = true;
    conversation.Status("Connected");
  } else if (type == CURLINFO_HEADER_OUT) {
    const QByteArray command = CommandName(data, size);
    if (command == "STARTTLS") {
      conversation.Status("Starting TLS");
    } else if (command == "AUTH") {
      conversation.Status("Logging in");
    } else if (command == "MAIL") {
      conversation.Status("Sending message");
    } else if (command == "QUIT") {
      conversation.Status("Disconnecting");
    }
  }
  return 0;
}

int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t total, curl_off_t sent) {
  auto& conversation = *static_cast<SmtpConversation*>(context);
  if (conversation.cancelled) return 1;
  if (sent != conversation.sent || total != conversation.total) {
    conversation.sent = sent;
    conversation.total = total;
    if (conversation.events.progress) conversation.events.progress(sent, total);
  }
  return 0;
}

// The sockets are opened and closed here so that a cancelled send can shut
// them down before letting go of the transfer: libcurl, told that a transfer
// ends early, may still send the end of the message and wait (a second at a
// time, asking OnProgress) for the server's answer.
curl_socket_t OnOpenSocket(void* context, curlsocktype, curl_sockaddr* address) {
  auto& conversation = *static_cast<SmtpConversation*>(context);
  const curl_socket_t socket =
      ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (socket != CURL_SOCKET_BAD) conversation.sockets.push_back(socket);
  return socket;
}

int OnCloseSocket(void* context, curl_socket_t socket) {
  auto& sockets = static_cast<SmtpConversation*>(context)->sockets;
  sockets.erase(std::remove(sockets.begin(), sockets.end(), socket), sockets.end());
  return ::close(socket);
}

SmtpResult Failure(CURLcode code, const char* detail) {
  return {false, QString::fromUtf8(*detail ? detail : curl_easy_strerror(code))};
}

// Sets the transfer up: where, how protected, as whom, the message, and the
// callbacks. The first failure's code (CURLE_OK when all went well).
CURLcode SetUpTransfer(CurlHandles& handles, const SmtpRequest& request,
                       SmtpConversation& conversation, char* detail) {
  CURL* curl = handles.easy;
  CURLcode code = CURLE_OK;
  const auto check = [&code](CURLcode step) {
    if (code == CURLE_OK) code = step;
  };

  const QByteArray url = Url(request);
  check(curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail));
  check(curl_easy_setopt(curl, CURLOPT_URL, url.constData()));
  check(curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
  check(curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L));
  // One message per connection: it is closed (QUIT) as soon as the message
  // is through, not kept for a reuse that never comes.
  check(curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L));

  check(curl_easy_setopt(curl, CURLOPT_USE_SSL,
                         request.tls == SmtpTls::kTryStartTls ? static_cast<long>(CURLUSESSL_TRY)
                                                              : static_cast<long>(CURLUSESSL_ALL)));
  check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L));
  check(curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L));
  const QByteArray ca_file = QFile::encodeName(request.transport.ca_file);
  if (!ca_file.isEmpty()) check(curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.constData()));

  const QByteArray user = request.user.toUtf8();
  const QByteArray password = request.password.toUtf8();
  if (!user.isEmpty()) {
    check(curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData()));
    check(curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData()));
  }

  check(curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                         static_cast<long>(request.transport.connect_timeout_ms)));
  check(curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT,
                         static_cast<long>(request.transport.stall_timeout_s)));
  check(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME,
                         static_cast<long>(request.transport.stall_timeout_s)));
  check(curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT,
                         static_cast<long>(request.transport.low_speed_bytes)));

  const QByteArray from = "<" + request.from.toLatin1() + ">";
  check(curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData()));
  handles.recipients = curl_slist_append(nullptr, ("<" + request.to.toLatin1() + ">").constData());
  check(curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, handles.recipients));

  QList<QByteArray> headers = {
      "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1(),
      "From: " + request.from.toLatin1(),
      "To: " + request.to.toLatin1(),
      "Subject: " + HeaderText(request.subject),
      "Message-ID: " + MessageId(request.from),
  };
  if (!request.reply_to.isEmpty()) headers.append("Reply-To: " + request.reply_to.toLatin1());
  for (const QByteArray& header : headers) {
    handles.headers = curl_slist_append(handles.headers, header.constData());
  }
  check(curl_easy_setopt(curl, CURLOPT_HTTPHEADER, handles.headers));

  handles.mime = curl_mime_init(curl);
  curl_mimepart* text = curl_mime_addpart(handles.mime);
  const QByteArray body = request.body.toUtf8();
  check(curl_mime_data(text, body.constData(), static_cast<size_t>(body.size())));
  check(curl_mime_type(text, "text/plain; charset=UTF-8"));
  check(curl_mime_encoder(text, BodyEncoding(body)));
  if (!request.attachment_path.isEmpty()) {
    const QByteArray attachment_path = QFile::encodeName(request.attachment_path);
    curl_mimepart* file = curl_mime_addpart(handles.mime);
    check(curl_mime_filedata(file, attachment_path.constData()));
    check(curl_mime_filename(file, request.attachment_name.toUtf8().constData()));
    check(curl_mime_type(file, request.attachment_type.toUtf8().constData()));
    check(curl_mime_encoder(file, "base64"));
  }
  check(curl_easy_setopt(curl, CURLOPT_MIMEPOST, handles.mime));

  check(curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L));
  check(curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, OnTrace));
  check(curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &conversation));
  check(curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L));
  check(curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress));
  check(curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &conversation));
  check(curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket));
  check(curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &conversation));
  check(curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket));
  check(curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &conversation));
  return code;
}

}  // namespace

SmtpSender::SmtpSender() { StartCurl(); }

void SmtpSender::Cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

SmtpResult SmtpSender::Send(const SmtpRequest& request, const SmtpEvents& events) {
  SmtpConversation conversation{events, cancelled_};
  const SmtpResult result = Converse(request, conversation);
  // The connection is closed once the handles are released in Converse.
  if (conversation.connected) conversation.Status("Disconnected");
  return result;
}

SmtpResult SmtpSender::Converse(const SmtpRequest& request, SmtpConversation& conversation) {
  if (!request.user.isEmpty() && request.tls == SmtpTls::kTryStartTls) {
    return {false, "A login is only sent over TLS"};
  }
  for (const QString& address : {request.from, request.to}) {
    if (!IsSingleMailAddress(address)) return {false, "Not a single email address: " + address};
  }
  if (!request.reply_to.isEmpty() && !IsSingleMailAddress(request.reply_to)) {
    return {false, "Not a single email address: " + request.reply_to};
  }
  if (!request.attachment_path.isEmpty() && !QFileInfo(request.attachment_path).isReadable()) {
    return {false, "The attachment cannot be read: " + request.attachment_path};
  }

  CurlHandles handles;
  if (!handles.multi || !handles.easy) return {false, "libcurl could not be started"};
  char detail[CURL_ERROR_SIZE] = {};
  const CURLcode code = SetUpTransfer(handles, request, conversation, detail);
  if (code != CURLE_OK) return Failure(code, detail);

  if (curl_multi_add_handle(handles.multi, handles.easy) != CURLM_OK) {
    return {false, "libcurl could not be started"};
  }
  handles.added = true;
  conversation.Status("Connecting to " + request.server.host + ":" +
                      QString::number(request.server.port));
  {
    std::lock_guard lock(mutex_);
    multi_ = handles.multi;
  }
  // Runs the conversation as far as the network allows, then waits for the
  // network (or Cancel), until it has ended.
  bool finished = false;
  CURLMcode multi_code = CURLM_OK;
  while (!cancelled_ && multi_code == CURLM_OK) {
    int running = 0;
    multi_code = curl_multi_perform(handles.multi, &running);
    if (multi_code != CURLM_OK || running == 0) {
      finished = multi_code == CURLM_OK;
      break;
    }
    multi_code = curl_multi_poll(handles.multi, nullptr, 0, kPollMs, nullptr);
  }
  {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }
  if (cancelled_) {
    // Nothing more is said to the server: the connection is dropped.
    for (const curl_socket_t socket : conversation.sockets) shutdown(socket, SHUT_RDWR);
    return {false, "Cancelled"};
  }
  if (!finished) return {false, QString::fromUtf8(curl_multi_strerror(multi_code))};
  int left = 0;
  const CURLMsg* message = curl_multi_info_read(handles.multi, &left);
  if (!message || message->msg != CURLMSG_DONE) return {false, "The transfer did not end"};
  if (message->data.result != CURLE_OK) return Failure(message->data.result, detail);
  return {true, QString()};
}

}  // namespace scrapwell
