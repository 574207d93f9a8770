#include "mainwindow/viewer/clip_document_loader.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include "picture/metafile.h"
#include "platform/clipboard.h"
#include "richtext/rtf_reader.h"
#include "richtext/text_payload.h"

namespace scrapwell {
namespace {

// Text goes in slices, so that a cancelled read stops between two.
constexpr qsizetype kTextSlice = 1 << 20;

bool Stopped(const std::atomic<bool>* stop) { return stop && stop->load(); }

}  // namespace

void ReadClipPayload(const QByteArray& payload, QTextDocument& document,
                     const std::atomic<bool>* stop) {
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  if (!ReadRtf(payload, document, stop, RenderMetafile)) {
    document.clear();
    const QString text = DecodeTextPayload(payload);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (qsizetype at = 0; at < text.size() && !Stopped(stop); at += kTextSlice) {
      cursor.insertText(text.mid(at, kTextSlice));
    }
    cursor.endEditBlock();
  }
  document.setUndoRedoEnabled(undo);
}

QByteArray PayloadBeginning(const QByteArray& payload, qsizetype max_bytes) {
  if (payload.size() <= max_bytes) return payload;
  if (payload.startsWith("{\\rtf")) return payload.left(max_bytes);
  const bool little = payload.startsWith("\xFF\xFE");
  if (little || payload.startsWith("\xFE\xFF")) {
    // Whole UTF-16 units, and never the first half of a surrogate pair.
    qsizetype cut = max_bytes & ~qsizetype(1);
    if (cut >= 4) {
      const auto byte = [&](qsizetype at) { return static_cast<uchar>(payload[at]); };
      const ushort last = little ? ushort(byte(cut - 2) | byte(cut - 1) << 8)
                                 : ushort(byte(cut - 2) << 8 | byte(cut - 1));
      if (QChar::isHighSurrogate(last)) cut -= 2;
    }
    return payload.left(cut);
  }
  // UTF-8 or an 8-bit code page; a cut inside a UTF-8 character would make
  // the reader take the whole text for the code page.
  return payload.left(Utf8CutLength(payload, max_bytes));
}

struct ClipDocumentLoader::Job {
  std::atomic<bool> stop{false};
  Done done;
};

ClipDocumentLoader::ClipDocumentLoader(QObject* parent) : QObject(parent) {}

ClipDocumentLoader::~ClipDocumentLoader() { Cancel(); }

void ClipDocumentLoader::Start(QByteArray payload, Done done) {
  Cancel();
  auto job = std::make_shared<Job>();
  job->done = std::move(done);
  job_ = job;
  QThread* home = thread();
  thread_ = std::thread([this, job, payload = std::move(payload), home] {
    // QTextDocument is reentrant: one made here may be filled here, as long
    // as no view lays it out yet.
    auto document = std::make_unique<QTextDocument>();
    ReadClipPayload(payload, *document, &job->stop);
    if (job->stop) return;
    document->moveToThread(home);
    // The object outlives this thread (its destructor waits for it); a call
    // still queued when it goes is dropped with the document.
    auto result = std::make_shared<std::unique_ptr<QTextDocument>>(std::move(document));
    QMetaObject::invokeMethod(
        this,
        [this, job, result] {
          if (job != job_) return;
          Finished(job);
          job->done(std::move(*result));
        },
        Qt::QueuedConnection);
  });
}

void ClipDocumentLoader::Finished(const std::shared_ptr<Job>& job) {
  if (thread_.joinable()) thread_.join();
  if (job_ == job) job_.reset();
}

void ClipDocumentLoader::Cancel() {
  if (job_) job_->stop = true;
  if (thread_.joinable()) thread_.join();
  job_.reset();
}

}  // namespace scrapwell
