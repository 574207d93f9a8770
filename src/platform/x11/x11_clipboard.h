#pragma once

#include <memory>

#include "platform/clipboard.h"
#include "platform/window_id.h"

namespace scrapwell {

class X11ClipboardMonitor;
struct ClipboardSnapshot;

// The X11 CLIPBOARD selection in Windows clipboard terms.
//
// Reads return the change the monitor is delivering (its snapshot, fetched
// when the owner changed), mapped from X11 targets to the Windows formats:
// - "HTML Format": text/html, built into the CF_HTML block, with SourceURL
//   from text/x-moz-url-priv (Firefox) or chromium/x-source-url (Chromium
//   browsers);
// - "Rich Text Format": text/rtf, application/rtf, text/richtext;
// - Unicode text: UTF8_STRING, text/plain;charset=utf-8, text/plain, STRING;
// - bitmap: image/png, image/bmp and the other image targets, as a BMP file;
// - metafile: image/x-emf, image/emf, image/x-wmf, ...;
// - file drop list: text/uri-list or x-special/gnome-copied-files, local
//   files only.
//
// Open() fails for a change whose owner did not answer in time. The read
// limit is the monitor's: the data is fetched there.
//
// Writes go through QClipboard (Qt then owns CLIPBOARD and answers other
// programs' requests from the GUI thread), so they need a QGuiApplication on
// the xcb platform. Qt reports its own write through QClipboard::changed
// synchronously inside the write, and the monitor announces it like any other
// change: set the self-write flag before calling Write().
class X11Clipboard : public Clipboard {
 public:
  explicit X11Clipboard(X11ClipboardMonitor* monitor);

  bool Open() override;
  void Close() override { open_ = false; }
  bool IsFormatAvailable(ClipboardFormat format) const override;
  std::optional<QByteArray> ReadHtmlFormat() override;
  std::optional<QByteArray> ReadRichText() override;
  std::optional<QString> ReadUnicodeText() override;
  qint64 UnicodeTextBytes() const override;
  bool IsOwnContent() const override;
  std::optional<QByteArray> ReadBitmap() override;
  std::optional<QByteArray> ReadMetafile() override;
  std::optional<QStringList> ReadFileDropList() override;
  bool IsMarkedSecret() const override;
  std::uint32_t ContentSequenceNumber() const override;
  bool Write(const ClipboardContent& content) override;
  void SetReadLimit(qint64 bytes) override;
  bool IsTextCut() const override;

 private:
  // The first fetched target of a kind, or nullopt.
  std::optional<QByteArray> Fetched(const QList<QByteArray>& targets) const;
  std::optional<QByteArray> FetchedIfOpen(const QList<QByteArray>& targets) const;
  std::optional<QStringList> FileList() const;
  std::optional<QStringList> ParseFileList() const;

  // The window that owns CLIPBOARD for the program, asked of Qt's own
  // connection; 0 when unknown.
  static WindowId SelectionOwnerOnQtConnection();

  X11ClipboardMonitor* monitor_;
  bool open_ = false;
  // The owner window of the program's last write: a change to it is ours.
  WindowId own_owner_window_ = 0;
  // The file list of one change, read once: the capture asks whether there
  // is one and then for it, and a list may name 100,000 files. The change is
  // not kept alive for it.
  mutable std::weak_ptr<const ClipboardSnapshot> files_of_;
  mutable std::optional<QStringList> files_;
};

}  // namespace scrapwell
