#pragma once

#include <QByteArray>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QTextDocument;

namespace scrapwell {

// Reads a text-like clip payload into `document`: an RTF document as RTF,
// anything else as text. `stop` (may be null) ends a long read early, from
// another thread; the document then holds what was read so far.
void ReadClipPayload(const QByteArray& payload, QTextDocument& document,
                     const std::atomic<bool>* stop = nullptr);

// At most the first `max_bytes` of a payload, cut where a reader still makes
// sense of it: an RTF document anywhere (the reader takes a cut document as
// far as it goes), text at a character boundary of its encoding.
QByteArray PayloadBeginning(const QByteArray& payload, qsizetype max_bytes);

// Builds the document of a clip payload on a thread of its own, so that the
// window goes on answering while a clip of many megabytes is read, and hands
// the document over on the thread this object lives in. One load at a time.
class ClipDocumentLoader : public QObject {
  Q_OBJECT
 public:
  using Done = std::function<void(std::unique_ptr<QTextDocument>)>;

  explicit ClipDocumentLoader(QObject* parent = nullptr);
  // Cancels a running load (see Cancel()).
  ~ClipDocumentLoader() override;

  // Starts reading `payload`; `done` gets the document unless the load is
  // cancelled first. A load still running is cancelled.
  void Start(QByteArray payload, Done done);
  // The running load's document never arrives. Waits for its thread, which a
  // cancelled read leaves at once.
  void Cancel();
  // A load was started and has neither finished nor been cancelled.
  bool running() const { return job_ != nullptr; }

 private:
  struct Job;
  void Finished(const std::shared_ptr<Job>& job);

  std::shared_ptr<Job> job_;
  std::thread thread_;
};

}  // namespace scrapwell
