#pragma once

#include <QList>
#include <map>

#include "platform/clipboard.h"

namespace scrapwell {

class FakeClipboardMonitor;

// An in-memory clipboard. Each change (a test's Copy() or the program's own
// Write()) is kept under its sequence number and announced through the
// monitor; reads return the change the monitor is delivering, as the X11
// clipboard does.
class FakeClipboard : public Clipboard {
 public:
  // What another program puts on the clipboard. `html_format` is the CF_HTML
  // block as such a program writes it.
  struct Copy {
    ClipboardContent content{};
    std::optional<QByteArray> html_format{};
    bool secret = false;
    // Written by the program itself (Write()).
    bool own = false;
  };

  // Without a monitor every change is number 0's successor and reads return
  // the newest change.
  explicit FakeClipboard(FakeClipboardMonitor* monitor = nullptr);

  // Another program copies; returns the change's sequence number.
  std::uint32_t Put(const Copy& copy);
  void set_open_fails(bool fails) { open_fails_ = fails; }
  // Write() refuses, as when another program holds the clipboard open.
  void set_write_fails(bool fails) { write_fails_ = fails; }
  bool is_open() const { return open_; }
  int open_count() const { return open_count_; }
  // What the program wrote, oldest first.
  const QList<ClipboardContent>& writes() const { return writes_; }

  // Clipboard.
  bool Open() override;
  void Close() override { open_ = false; }
  bool IsFormatAvailable(ClipboardFormat format) const override;
  std::optional<QByteArray> ReadHtmlFormat() override;
  std::optional<QByteArray> ReadRichText() override;
  std::optional<QString> ReadUnicodeText() override;
  qint64 UnicodeTextBytes() const override;
  std::optional<QByteArray> ReadBitmap() override;
  std::optional<QByteArray> ReadMetafile() override;
  std::optional<QStringList> ReadFileDropList() override;
  bool IsMarkedSecret() const override;
  bool IsOwnContent() const override;
  std::uint32_t ContentSequenceNumber() const override;
  bool Write(const ClipboardContent& content) override;
  // The limit holds for every read from the call on; the reads then return
  // what a clipboard that fetched the change under that limit would.
  void SetReadLimit(qint64 bytes) override { read_limit_ = bytes; }
  bool IsTextCut() const override;
  qint64 read_limit() const { return read_limit_; }

 private:
  // False when the current change's `format` is above the read limit and so
  // never read.
  bool WithinLimit(ClipboardFormat format) const;
  const Copy* Current() const;
  // The current change's value of one format, when the clipboard is open.
  template <typename T>
  std::optional<T> Read(std::optional<T> Copy::*field) const {
    const Copy* copy = Current();
    return copy && open_ ? copy->*field : std::nullopt;
  }
  template <typename T>
  std::optional<T> Read(ClipboardContent Copy::*content,
                        std::optional<T> ClipboardContent::*field) const {
    const Copy* copy = Current();
    return copy && open_ ? (copy->*content).*field : std::nullopt;
  }

  FakeClipboardMonitor* monitor_;
  std::map<std::uint32_t, Copy> changes_;
  std::uint32_t own_sequence_ = 0;
  bool open_fails_ = false;
  bool write_fails_ = false;
  bool open_ = false;
  int open_count_ = 0;
  qint64 read_limit_ = kDefaultClipboardReadLimit;
  QList<ClipboardContent> writes_;
};

}  // namespace scrapwell
