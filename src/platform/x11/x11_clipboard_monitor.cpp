#include "platform/x11/x11_clipboard_monitor.h"

#include <QMetaObject>
#include <QPointer>

namespace scrapwell {

X11ClipboardMonitor::X11ClipboardMonitor(QString display, SelectionFetcher::Timeouts timeouts,
                                         QObject* parent)
    : ClipboardMonitor(parent), display_(std::move(display)), timeouts_(timeouts) {}

X11ClipboardMonitor::~X11ClipboardMonitor() = default;

bool X11ClipboardMonitor::AddClipboardFormatListener() {
  if (fetcher_) return true;
  QPointer<X11ClipboardMonitor> self(this);
  auto fetcher = std::make_unique<SelectionFetcher>(
      display_, timeouts_, [self](std::shared_ptr<const ClipboardSnapshot> snapshot) {
        // Runs on the fetching thread: hand over to the GUI thread. The
        // fetcher stops before this object goes, so `self` is safe to queue.
        QMetaObject::invokeMethod(
            self.data(),
            [self, snapshot = std::move(snapshot)] {
              if (self) self->Arrived(snapshot);
            },
            Qt::QueuedConnection);
      });
  fetcher->SetReadLimit(read_limit_);
  if (!fetcher->Start()) return false;
  fetcher_ = std::move(fetcher);
  return true;
}

void X11ClipboardMonitor::SetReadLimit(qint64 bytes) {
  read_limit_ = bytes;
  if (fetcher_) fetcher_->SetReadLimit(bytes);
}

std::uint32_t X11ClipboardMonitor::SequenceNumber() const {
  return current_ ? current_->sequence : 0;
}

std::optional<ChangeOrigin> X11ClipboardMonitor::OriginOfChange() const {
  if (!current_ || current_->foreground == 0) return std::nullopt;
  return ChangeOrigin{current_->foreground, current_->foreground_title};
}

void X11ClipboardMonitor::Arrived(std::shared_ptr<const ClipboardSnapshot> snapshot) {
  waiting_.push_back(std::move(snapshot));
  Deliver();
}

void X11ClipboardMonitor::Deliver() {
  // A handler that dispatches waiting events must not get the next change in
  // its middle: the outer delivery loop hands it over when the handler is done.
  if (delivering_) return;
  delivering_ = true;
  // Should a handler throw, the changes still waiting are delivered from the
  // event loop instead of staying stuck.
  struct Reset {
    X11ClipboardMonitor* self;
    ~Reset() {
      self->delivering_ = false;
      if (!self->waiting_.empty()) {
        QMetaObject::invokeMethod(
            self, [s = self] { s->Deliver(); }, Qt::QueuedConnection);
      }
    }
  } reset{this};
  while (!waiting_.empty()) {
    current_ = std::move(waiting_.front());
    waiting_.pop_front();
    emit clipboardUpdate();
  }
}

}  // namespace scrapwell
