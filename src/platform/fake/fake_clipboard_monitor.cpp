/*
 * Simulates the system's clipboard notifications for tests. ClipboardChanged() takes a new
 * sequence number, then either queues a clipboardUpdate signal (listener mode) or sends a draw
 * message from the chain's head. The chain runs from head_ through each foreign viewer's next;
 * past the program's window it follows program_next_, which changes only as the program forwards
 * messages. Every signal to the program goes through DeliverToProgram's queue, so handlers never
 * nest, and delivered_sequence_ names the change the running handler is about. Messages to a
 * window outside the chain only raise lost_messages_.
 */
#include "platform/fake/fake_clipboard_monitor.h"

#include "platform/window_system.h"

namespace scrapwell {

FakeClipboardMonitor::FakeClipboardMonitor(QObject* parent) : ClipboardMonitor(parent) {}

// Listening follows listener_available_ as it is at this call; after a refusal, ClipboardChanged()
// uses the chain instead.
bool FakeClipboardMonitor::AddClipboardFormatListener() {
  listening_ = listener_available_;
  return listening_;
}

WindowId FakeClipboardMonitor::SetClipboardViewer() {
  // On joining, the old head becomes the program's next viewer. For example, with viewer 100 at
  // the head, next is 100, head_ becomes 1 and 100 is returned. A second call while in the chain
  // leaves the chain as it is and returns the current next.
  const WindowId next = in_chain_ ? program_next_ : head_;
  if (!in_chain_) head_ = kApplicationWindow;
  in_chain_ = true;
  // Joining makes the system send WM_DRAWCLIPBOARD to the new viewer at once,
  // before the caller has the next viewer in hand (as on Windows): that first
  // notification cannot be forwarded.
  SendDrawClipboardTo(kApplicationWindow);
  program_next_ = next;
  return next;
}

// in_chain_ is cleared before the message goes out, so the program's own window counts its copy as
// lost if the walk reaches it. program_next_ is kept, so Chain() still passes the program when a
// viewer points at it.
void FakeClipboardMonitor::ChangeClipboardChain(WindowId next_viewer) {
  if (!in_chain_) return;
  in_chain_ = false;
  if (head_ == kApplicationWindow) head_ = next_viewer;
  // The system tells the chain, from its head, who left and who follows.
  SendChangeCbChainTo(head_, kApplicationWindow, next_viewer);
}

// What the program forwards to becomes its recorded next viewer, which Chain() follows; 0 marks
// the chain's end, and then nothing is sent.
void FakeClipboardMonitor::SendDrawClipboard(WindowId next_viewer) {
  program_next_ = next_viewer;
  if (next_viewer == 0) return;
  SendDrawClipboardTo(next_viewer);
}

void FakeClipboardMonitor::SendChangeCbChain(WindowId next_viewer, WindowId removed,
                                             WindowId successor) {
  if (next_viewer == 0) return;
  SendChangeCbChainTo(next_viewer, removed, successor);
}

std::uint32_t FakeClipboardMonitor::ClipboardChanged() {
  // The counter rises before the origin is stored, so origins are keyed from 1 upward. In listener
  // mode delivered_sequence_ changes only when the queued delivery runs, so a change during a
  // handler does not alter SequenceNumber() until its turn. In chain mode with no head, no one is
  // told.
  const std::uint32_t sequence = ++latest_sequence_;
  if (origin_windows_) {
    const WindowId foreground = origin_windows_->ForegroundWindow();
    origins_[sequence] = {foreground, origin_windows_->WindowText(foreground)};
  }
  if (listening_) {
    DeliverToProgram([this, sequence] {
      delivered_sequence_ = sequence;
      emit clipboardUpdate();
    });
  } else if (head_ != 0) {
    SendDrawClipboardTo(head_);
  }
  return sequence;
}

std::optional<ChangeOrigin> FakeClipboardMonitor::OriginOfChange() const {
  // The lookup uses the delivered number, not the latest one, so the result is empty if nothing
  // was recorded when that change happened.
  const auto found = origins_.find(delivered_sequence_);
  if (found == origins_.end()) return std::nullopt;
  return found->second;
}

void FakeClipboardMonitor::RepeatUpdate() {
  // The sequence number stays, so the handler sees the same change again.
  if (!listening_) return;
  DeliverToProgram([this] { emit clipboardUpdate(); });
}

WindowId FakeClipboardMonitor::AddForeignViewer() {
  // Ids start at 100 and are never reused. The newcomer's draw message travels on through the rest
  // of the chain, the program included.
  const WindowId id = next_foreign_id_++;
  foreign_[id].next = head_;
  head_ = id;
  SendDrawClipboardTo(id);
  return id;
}

void FakeClipboardMonitor::RemoveForeignViewer(WindowId viewer) {
  auto found = foreign_.find(viewer);
  // An unknown or departed viewer is ignored. Its counts move to departed_ so tests can still read
  // them.
  if (found == foreign_.end()) return;
  const WindowId successor = found->second.next;
  departed_[viewer] = found->second;
  foreign_.erase(found);
  if (head_ == viewer) head_ = successor;
  SendChangeCbChainTo(head_, viewer, successor);
}

QList<WindowId> FakeClipboardMonitor::Chain() const {
  QList<WindowId> chain;
  WindowId window = head_;
  // The contains() check stops a walk that would loop. A window that is neither the program nor a
  // current foreign viewer ends the walk after it is listed.
  while (window != 0 && !chain.contains(window)) {
    chain.append(window);
    if (window == kApplicationWindow) {
      window = program_next_;
    } else {
      auto found = foreign_.find(window);
      window = found == foreign_.end() ? 0 : found->second.next;
    }
  }
  return chain;
}

const FakeClipboardMonitor::Viewer* FakeClipboardMonitor::FindViewer(WindowId viewer) const {
  // Because ids are never reused, a viewer is in at most one of the two maps.
  if (auto found = foreign_.find(viewer); found != foreign_.end()) return &found->second;
  if (auto gone = departed_.find(viewer); gone != departed_.end()) return &gone->second;
  return nullptr;
}

int FakeClipboardMonitor::DrawClipboardCount(WindowId viewer) const {
  const Viewer* found = FindViewer(viewer);
  return found ? found->draw_clipboard : 0;
}

int FakeClipboardMonitor::ChangeCbChainCount(WindowId viewer) const {
  const Viewer* found = FindViewer(viewer);
  return found ? found->change_cb_chain : 0;
}

void FakeClipboardMonitor::DeliverToProgram(std::function<void()> delivery) {
  // A delivery asked for while a handler runs is only queued; the outer loop runs it after that
  // handler returns, in first-in, first-out order.
  waiting_.push_back(std::move(delivery));
  if (delivering_) return;
  delivering_ = true;
  while (!waiting_.empty()) {
    auto next = std::move(waiting_.front());
    waiting_.pop_front();
    next();
  }
  delivering_ = false;
}

void FakeClipboardMonitor::SendDrawClipboardTo(WindowId window) {
  if (window == kApplicationWindow) {
    if (!in_chain_) {
      ++lost_messages_;
      return;
    }
    // The number is taken when the message is sent, not when the queued handler runs, so a later
    // change cannot change what this delivery reports.
    const std::uint32_t sequence = latest_sequence_;
    DeliverToProgram([this, sequence] {
      delivered_sequence_ = sequence;
      emit drawClipboard();
    });
    return;
  }
  auto found = foreign_.find(window);
  if (found == foreign_.end()) {
    ++lost_messages_;
    return;
  }
  // A foreign viewer counts the message and forwards it, so the walk goes on until it reaches 0 or
  // the program's window.
  ++found->second.draw_clipboard;
  if (found->second.next != 0) SendDrawClipboardTo(found->second.next);
}

void FakeClipboardMonitor::SendChangeCbChainTo(WindowId window, WindowId removed,
                                               WindowId successor) {
  if (window == 0) return;
  if (window == kApplicationWindow) {
    if (!in_chain_) {
      ++lost_messages_;
      return;
    }
    DeliverToProgram([this, removed, successor] { emit changeCbChain(removed, successor); });
    return;
  }
  auto found = foreign_.find(window);
  if (found == foreign_.end()) {
    ++lost_messages_;
    return;
  }
  ++found->second.change_cb_chain;
  // The viewer whose next is leaving takes the successor, and the walk stops there; any other
  // viewer passes the message on.
  if (found->second.next == removed) {
    found->second.next = successor;
  } else if (found->second.next != 0) {
    SendChangeCbChainTo(found->second.next, removed, successor);
  }
}

}  // namespace scrapwell
