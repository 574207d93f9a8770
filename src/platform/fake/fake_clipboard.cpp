/*
 * An in-memory Clipboard for tests. Each copy is stored under a sequence number, and every query
 * looks up the copy for ContentSequenceNumber(): the change the monitor is delivering, or else the
 * latest one. Put stores a copy and then has the monitor announce it; Write records the content
 * and puts it as the program's own. The read limit makes non-text formats above it unavailable and
 * cuts text at a UTF-8 character boundary. Without a monitor, sequence numbers are counted by the
 * clipboard itself.
 */
#include "platform/fake/fake_clipboard.h"

#include <algorithm>

#include "platform/fake/fake_clipboard_monitor.h"

namespace scrapwell {

FakeClipboard::FakeClipboard(FakeClipboardMonitor* monitor) : monitor_(monitor) {}

// Returns the sequence number of the new change. Without a monitor, numbers are counted from 1
// here. With one, the copy goes under the number after the latest, since numbers grow by one per
// change, and the monitor's returned number is passed on.
std::uint32_t FakeClipboard::Put(const Copy& copy) {
  if (!monitor_) {
    changes_[++own_sequence_] = copy;
    return own_sequence_;
  }
  // Stored before the notification goes out, so the handler can read it.
  const std::uint32_t sequence = monitor_->LatestSequenceNumber() + 1;
  changes_[sequence] = copy;
  return monitor_->ClipboardChanged();
}

// Null when no copy was stored under the current number, as before the first Put; every caller
// treats that as an empty clipboard.
const FakeClipboard::Copy* FakeClipboard::Current() const {
  const std::uint32_t sequence = ContentSequenceNumber();
  auto found = changes_.find(sequence);
  return found == changes_.end() ? nullptr : &found->second;
}

bool FakeClipboard::Open() {
  ++open_count_;
  // While open_fails_ is set, every Open fails but is still counted in open_count_.
  open_ = !open_fails_;
  return open_;
}

// Whether the current change's data for `format` fits the read limit. A missing current copy
// passes, and an absent format counts as size 0.
bool FakeClipboard::WithinLimit(ClipboardFormat format) const {
  const Copy* copy = Current();
  if (!copy) return true;
  const ClipboardContent& content = copy->content;
  qint64 size = 0;
  switch (format) {
    case ClipboardFormat::Html:
      size = copy->html_format ? copy->html_format->size() : 0;
      break;
    case ClipboardFormat::RichText:
      size = content.rich_text ? content.rich_text->size() : 0;
      break;
    case ClipboardFormat::UnicodeText:
      return true;  // cut, not left out
    case ClipboardFormat::Bitmap:
      size = content.bitmap ? content.bitmap->size() : 0;
      break;
    case ClipboardFormat::Metafile:
      size = content.metafile ? content.metafile->size() : 0;
      break;
    case ClipboardFormat::FileDropList:
      // About its URI list: "file://" and a line break around each path.
      if (content.file_drop_list) {
        for (const QString& path : *content.file_drop_list) size += path.size() + 9;
      }
      break;
  }
  return size <= read_limit_;
}

bool FakeClipboard::IsFormatAvailable(ClipboardFormat format) const {
  const Copy* copy = Current();
  // A format above the limit is reported as not offered, matching the reads below, which return
  // nothing for it.
  if (!copy || !WithinLimit(format)) return false;
  switch (format) {
    case ClipboardFormat::Html:
      return copy->html_format.has_value();
    case ClipboardFormat::RichText:
      return copy->content.rich_text.has_value();
    case ClipboardFormat::UnicodeText:
      return copy->content.unicode_text.has_value();
    case ClipboardFormat::Bitmap:
      return copy->content.bitmap.has_value();
    case ClipboardFormat::Metafile:
      return copy->content.metafile.has_value();
    case ClipboardFormat::FileDropList:
      return copy->content.file_drop_list.has_value();
  }
  return false;
}

std::optional<QByteArray> FakeClipboard::ReadHtmlFormat() {
  if (!WithinLimit(ClipboardFormat::Html)) return std::nullopt;
  return Read(&Copy::html_format);
}

std::optional<QByteArray> FakeClipboard::ReadRichText() {
  if (!WithinLimit(ClipboardFormat::RichText)) return std::nullopt;
  return Read(&Copy::content, &ClipboardContent::rich_text);
}

std::optional<QString> FakeClipboard::ReadUnicodeText() {
  const std::optional<QString> text = Read(&Copy::content, &ClipboardContent::unicode_text);
  // Example with a 4-byte limit: "abcé" is 5 bytes of UTF-8, so it is cut. Byte 4 continues é, so
  // the cut moves back to 3 and the text becomes "abc".
  if (!text || !IsTextCut()) return text;
  const QByteArray utf8 = text->toUtf8();
  return QString::fromUtf8(utf8.left(Utf8CutLength(utf8, read_limit_)));
}

// Counted as two bytes per UTF-16 unit and capped at the read limit: 10 characters give 20 bytes.
qint64 FakeClipboard::UnicodeTextBytes() const {
  const Copy* copy = Current();
  if (!copy || !copy->content.unicode_text) return 0;
  // UTF-16, as Windows holds it.
  return std::min<qint64>(copy->content.unicode_text->size() * 2, read_limit_);
}

bool FakeClipboard::IsOwnContent() const {
  const Copy* copy = Current();
  return copy && copy->own;
}

bool FakeClipboard::IsTextCut() const {
  const Copy* copy = Current();
  if (!copy || !copy->content.unicode_text) return false;
  // A UTF-16 unit is at most three bytes of UTF-8: most texts need no count.
  const QString& text = *copy->content.unicode_text;
  // With a 1000-byte limit, a 300-unit text gives 900 and is never converted; only texts longer
  // than a third of the limit in units are converted and measured.
  return text.size() * 3 > read_limit_ && text.toUtf8().size() > read_limit_;
}

std::optional<QByteArray> FakeClipboard::ReadBitmap() {
  if (!WithinLimit(ClipboardFormat::Bitmap)) return std::nullopt;
  return Read(&Copy::content, &ClipboardContent::bitmap);
}

std::optional<QByteArray> FakeClipboard::ReadMetafile() {
  if (!WithinLimit(ClipboardFormat::Metafile)) return std::nullopt;
  return Read(&Copy::content, &ClipboardContent::metafile);
}

std::optional<QStringList> FakeClipboard::ReadFileDropList() {
  if (!WithinLimit(ClipboardFormat::FileDropList)) return std::nullopt;
  return Read(&Copy::content, &ClipboardContent::file_drop_list);
}

bool FakeClipboard::IsMarkedSecret() const {
  const Copy* copy = Current();
  return copy && copy->secret;
}

// Reads follow this number, so a handler still sees the change being delivered even after newer
// Puts have been stored.
std::uint32_t FakeClipboard::ContentSequenceNumber() const {
  if (!monitor_) return own_sequence_;
  // Inside a notification the reads see that change; between notifications
  // the newest one.
  return monitor_->delivering() ? monitor_->SequenceNumber() : monitor_->LatestSequenceNumber();
}

bool FakeClipboard::Write(const ClipboardContent& content) {
  // A failing write leaves no trace: nothing is recorded in writes_ and no change is announced.
  if (write_fails_) return false;
  writes_.append(content);
  // Marked as the program's own unless captured_as_copy is set, so IsOwnContent() is false for a
  // copy meant to be captured.
  Put(Copy{content, std::nullopt, false, /*own=*/!content.captured_as_copy});
  return true;
}

}  // namespace scrapwell
