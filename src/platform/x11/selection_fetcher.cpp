#include "platform/x11/selection_fetcher.h"

#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/clipboard.h"
#include "platform/x11/selection_connection.h"

namespace scrapwell {
namespace {

using Clock = SelectionConnection::Clock;

// The smallest read limit: an INCR header (a 32-bit size) must fit.
constexpr qint64 kSmallestReadLimit = 4096;

}  // namespace

const QByteArray SelectionFetcher::kSecretHintTarget = "x-kde-passwordManagerHint";

const QList<QByteArray>& SelectionFetcher::HtmlTargets() {
  static const QList<QByteArray> targets = {"text/html", "text/html;charset=utf-8"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::SourceUrlTargets() {
  // Firefox names the page of a copied selection in text/x-moz-url-priv,
  // Chromium-based browsers in chromium/x-source-url.
  static const QList<QByteArray> targets = {"text/x-moz-url-priv", "chromium/x-source-url"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::RichTextTargets() {
  static const QList<QByteArray> targets = {"text/rtf", "application/rtf", "text/richtext"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::TextTargets() {
  static const QList<QByteArray> targets = {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain",
                                            "STRING"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::ImageTargets() {
  static const QList<QByteArray> targets = {
      "image/png",  "image/bmp", "image/x-bmp", "image/x-MS-bmp",         "image/jpeg",
      "image/tiff", "image/gif", "image/webp",  "image/x-portable-pixmap"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::MetafileTargets() {
  static const QList<QByteArray> targets = {"image/x-emf", "image/emf", "application/x-emf",
                                            "image/x-wmf", "image/wmf", "application/x-msmetafile"};
  return targets;
}
const QList<QByteArray>& SelectionFetcher::FileListTargets() {
  static const QList<QByteArray> targets = {"text/uri-list", "x-special/gnome-copied-files"};
  return targets;
}

SelectionFetcher::SelectionFetcher(QString display, Timeouts timeouts, SnapshotHandler on_snapshot)
    : display_(std::move(display)), timeouts_(timeouts), on_snapshot_(std::move(on_snapshot)) {}

SelectionFetcher::~SelectionFetcher() {
  stop_ = true;
  if (wake_fd_ >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
  }
  if (thread_.joinable()) thread_.join();
  if (wake_fd_ >= 0) close(wake_fd_);
}

void SelectionFetcher::SetReadLimit(qint64 bytes) {
  read_limit_ = std::max(bytes, kSmallestReadLimit);
}

bool SelectionFetcher::Start() {
  if (thread_.joinable()) return true;
  connection_ = std::make_unique<SelectionConnection>();
  if (!connection_->Open(display_)) {
    connection_.reset();
    return false;
  }
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  connection_->wake_fd = wake_fd_;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void SelectionFetcher::Run() {
  std::uint32_t sequence = 0;
  SelectionConnection& x = *connection_;
  while (!stop_) {
    SelectionConnection::OwnerChange owner_change =
        x.NextOwnerChange(stop_, Clock::time_point::max());
    if (!owner_change.event) continue;
    const auto* change =
        reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(owner_change.event.get());
    // The owner went away (its window closed): the clipboard is empty now,
    // which is no copy worth reporting.
    if (change->owner == XCB_NONE) continue;

    auto snapshot = std::make_shared<ClipboardSnapshot>();
    snapshot->sequence = ++sequence;
    snapshot->owner = change->owner;
    snapshot->foreground = owner_change.foreground;
    snapshot->foreground_title = owner_change.foreground_title;
    // The owner's own acquisition time: a conforming owner answers it, and a
    // later owner refuses it instead of passing its content off as this one's.
    const xcb_timestamp_t time = change->selection_timestamp;
    const Clock::time_point deadline = Clock::now() + timeouts_.change_timeout;
    const qint64 limit_bytes = read_limit_;
    auto limit = [&](const QByteArray& target) {
      const bool text = TextTargets().contains(target);
      return SelectionConnection::Limit{limit_bytes, text, text && target == "STRING"};
    };
    auto convert = [&](const QByteArray& target) {
      return x.Convert(x.Atom(target), time, limit(target), timeouts_.wait_timeout, deadline,
                       stop_);
    };

    // Text is what most copies are: it is asked for together with TARGETS,
    // which saves a round trip while a quick next copy may be on its way.
    x.ForgetAnswers();
    const SelectionConnection::Pending targets_request = x.Request(x.targets_atom(), time);
    const QByteArray kFirstText = TextTargets().front();
    const SelectionConnection::Pending text_request =
        x.Request(x.Atom(kFirstText), time, /*aside=*/true);
    const SelectionConnection::Conversion targets =
        x.Finish(targets_request, limit("TARGETS"), timeouts_.wait_timeout, deadline, stop_);
    std::optional<SelectionConnection::Conversion> text;
    auto finish_text = [&] {
      if (!text) {
        text = x.Finish(text_request, limit(kFirstText), timeouts_.wait_timeout, deadline, stop_);
      }
      return *text;
    };
    if (targets.outcome == SelectionConnection::Outcome::Ok) {
      QList<xcb_atom_t> atoms;
      for (qsizetype at = 0; at + 4 <= targets.data.size(); at += 4) {
        atoms.append(*reinterpret_cast<const uint32_t*>(targets.data.constData() + at));
      }
      snapshot->targets = x.AtomNames(atoms);
      snapshot->answered = true;
    } else if (targets.outcome == SelectionConnection::Outcome::Refused) {
      // An owner without TARGETS: plain text is the one thing to try.
      snapshot->targets = {"UTF8_STRING", "STRING"};
      snapshot->answered = true;
    }

    if (snapshot->answered && snapshot->targets.contains(kSecretHintTarget)) {
      const SelectionConnection::Conversion hint = convert(kSecretHintTarget);
      snapshot->secret =
          hint.outcome == SelectionConnection::Outcome::Ok && IsSecretHintValue(hint.data);
      // The text asked for in advance is collected (which deletes it from
      // our window) and dropped.
      if (snapshot->secret && snapshot->targets.contains(kFirstText)) finish_text();
    }
    if (snapshot->answered && !snapshot->secret) {
      for (const QList<QByteArray>* kind :
           {&HtmlTargets(), &SourceUrlTargets(), &RichTextTargets(), &TextTargets(),
            &ImageTargets(), &MetafileTargets(), &FileListTargets()}) {
        for (const QByteArray& target : *kind) {
          if (!snapshot->targets.contains(target)) continue;
          const SelectionConnection::Conversion got =
              target == kFirstText ? finish_text() : convert(target);
          if (got.outcome == SelectionConnection::Outcome::Ok) {
            // STRING is Latin-1; everything is kept as UTF-8 from here on.
            snapshot->data.insert(
                target, target == "STRING" ? QString::fromLatin1(got.data).toUtf8() : got.data);
            if (got.cut) snapshot->text_cut = true;
            break;
          }
          // The other targets of a kind hold the same content: as large, or
          // from an owner as slow.
          if (got.outcome != SelectionConnection::Outcome::Refused) break;
        }
        if (Clock::now() >= deadline || stop_) break;
      }
      if (snapshot->data.isEmpty() && targets.outcome != SelectionConnection::Outcome::Ok) {
        snapshot->answered = false;
      }
    }
    snapshot->superseded = x.owner_change_waiting();
    on_snapshot_(std::move(snapshot));
  }
}

}  // namespace scrapwell
