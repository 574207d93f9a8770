#include "platform/fake/fake_clipboard.h"

#include "platform/fake/fake_clipboard_monitor.h"

namespace scrapwell {

FakeClipboard::FakeClipboard(FakeClipboardMonitor* monitor) : monitor_(monitor) {}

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

const FakeClipboard::Copy* FakeClipboard::Current() const {
  const std::uint32_t sequence = ContentSequenceNumber();
  auto found = changes_.find(sequence);
  return found == changes_.end() ? nullptr : &found->second;
}

bool FakeClipboard::Open() {
  ++open_count_;
  open_ = !open_fails_;
  return open_;
}

bool FakeClipboard::IsFormatAvailable(ClipboardFormat format) const {
  const Copy* copy = Current();
  if (!copy) return false;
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

std::optional<QByteArray> FakeClipboard::ReadHtmlFormat() { return Read(&Copy::html_format); }

std::optional<QByteArray> FakeClipboard::ReadRichText() {
  return Read(&Copy::content, &ClipboardContent::rich_text);
}

std::optional<QString> FakeClipboard::ReadUnicodeText() {
  return Read(&Copy::content, &ClipboardContent::unicode_text);
}

std::optional<QByteArray> FakeClipboard::ReadBitmap() {
  return Read(&Copy::content, &ClipboardContent::bitmap);
}

std::optional<QByteArray> FakeClipboard::ReadMetafile() {
  return Read(&Copy::content, &ClipboardContent::metafile);
}

std::optional<QStringList> FakeClipboard::ReadFileDropList() {
  return Read(&Copy::content, &ClipboardContent::file_drop_list);
}

bool FakeClipboard::IsMarkedSecret() const {
  const Copy* copy = Current();
  return copy && copy->secret;
}

std::uint32_t FakeClipboard::ContentSequenceNumber() const {
  if (!monitor_) return own_sequence_;
  // Inside a notification the reads see that change; between notifications
  // the newest one.
  return monitor_->delivering() ? monitor_->SequenceNumber() : monitor_->LatestSequenceNumber();
}

bool FakeClipboard::Write(const ClipboardContent& content) {
  writes_.append(content);
  Put(Copy{content, std::nullopt, false});
  return true;
}

}  // namespace scrapwell
