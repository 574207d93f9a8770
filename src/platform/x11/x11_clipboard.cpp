/*
 * Presents the CLIPBOARD snapshots that the fetcher produced through the Windows-style clipboard
 * interface, and writes through QClipboard. Each read asks the monitor for its current snapshot
 * again and returns the first target of a kind found in its data, in SelectionFetcher's order of
 * preference. Open records whether the owner answered, and the Read methods return nothing unless
 * it did; availability checks and the text byte count look at the data whatever the open state.
 * Write hands QMimeData to Qt and remembers Qt's owner window, so a later change to that owner
 * counts as the program's own content.
 */
#include "platform/x11/x11_clipboard.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "platform/bitmap_file.h"
#include "platform/cf_html.h"
#include "platform/file_uri_list.h"
#include "platform/x11/x11_clipboard_monitor.h"
#include "platform/x11/xcb_connection.h"
#include "platform/x11/xcb_ptr.h"

namespace scrapwell {

X11Clipboard::X11Clipboard(X11ClipboardMonitor* monitor) : monitor_(monitor) {}

// Fails when no change has been delivered yet, or when the owner did not answer (no TARGETS and no
// data). Close only clears the flag.
bool X11Clipboard::Open() {
  const auto snapshot = monitor_->CurrentSnapshot();
  open_ = snapshot && snapshot->answered;
  return open_;
}

// The snapshot is taken anew on each call, so two calls can see different changes if the monitor
// has moved on in between.
std::optional<QByteArray> X11Clipboard::Fetched(const QList<QByteArray>& targets) const {
  const auto snapshot = monitor_->CurrentSnapshot();
  if (!snapshot) return std::nullopt;
  for (const QByteArray& target : targets) {
    auto found = snapshot->data.constFind(target);
    if (found != snapshot->data.constEnd()) return *found;
  }
  return std::nullopt;
}

// Gates every Read on a successful Open.
std::optional<QByteArray> X11Clipboard::FetchedIfOpen(const QList<QByteArray>& targets) const {
  return open_ ? Fetched(targets) : std::nullopt;
}

std::optional<QStringList> X11Clipboard::FileList() const {
  const auto snapshot = monitor_->CurrentSnapshot();
  if (!snapshot) return std::nullopt;
  // lock() gives null once the cached snapshot has been freed, so a freed snapshot never matches
  // the current one, and the list is parsed again only for a new change.
  if (files_of_.lock() != snapshot) {
    files_ = ParseFileList();
    files_of_ = snapshot;
  }
  return files_;
}

std::optional<QStringList> X11Clipboard::ParseFileList() const {
  // Other schemes are dropped on the way; a list without a local file is no
  // file drop list.
  if (auto uri_list = Fetched({"text/uri-list"})) {
    // text/uri-list wins. The GNOME list is tried only when the URI list is missing or names no
    // local file.
    const QStringList paths = LocalPathsFromUriList(*uri_list);
    if (!paths.isEmpty()) return paths;
  }
  if (auto copied = Fetched({"x-special/gnome-copied-files"})) {
    const QStringList paths = LocalPathsFromGnomeCopiedFiles(*copied);
    if (!paths.isEmpty()) return paths;
  }
  return std::nullopt;
}

bool X11Clipboard::IsFormatAvailable(ClipboardFormat format) const {
  // Availability ignores the open state, so it can be asked before Open.
  switch (format) {
    case ClipboardFormat::Html:
      return Fetched(SelectionFetcher::HtmlTargets()).has_value();
    case ClipboardFormat::RichText:
      return Fetched(SelectionFetcher::RichTextTargets()).has_value();
    case ClipboardFormat::UnicodeText:
      return Fetched(SelectionFetcher::TextTargets()).has_value();
    case ClipboardFormat::Bitmap:
      return Fetched(SelectionFetcher::ImageTargets()).has_value();
    case ClipboardFormat::Metafile:
      return Fetched(SelectionFetcher::MetafileTargets()).has_value();
    case ClipboardFormat::FileDropList:
      return FileList().has_value();
  }
  // Reached only for a value outside the enum's cases.
  return false;
}

std::optional<QByteArray> X11Clipboard::ReadHtmlFormat() {
  const std::optional<QByteArray> html = FetchedIfOpen(SelectionFetcher::HtmlTargets());
  if (!html) return std::nullopt;
  QString source_url;
  // The Firefox target is tried before the Chromium one. With neither present, the source URL
  // stays empty for BuildCfHtml.
  for (const QByteArray& target : SelectionFetcher::SourceUrlTargets()) {
    if (const std::optional<QByteArray> source = Fetched({target})) {
      source_url = SourceUrlFromTarget(target, *source);
      break;
    }
  }
  return BuildCfHtml(*html, source_url);
}

std::optional<QByteArray> X11Clipboard::ReadRichText() {
  return FetchedIfOpen(SelectionFetcher::RichTextTargets());
}

std::optional<QString> X11Clipboard::ReadUnicodeText() {
  const std::optional<QByteArray> text = FetchedIfOpen(SelectionFetcher::TextTargets());
  if (!text) return std::nullopt;
  // Every text target is stored as UTF-8, with STRING converted from Latin-1 when it was fetched,
  // so one decoding fits them all.
  return QString::fromUtf8(*text);
}

// Counts UTF-8 bytes, not characters, and needs no Open; it is 0 when there is no text.
qint64 X11Clipboard::UnicodeTextBytes() const {
  const std::optional<QByteArray> text = Fetched(SelectionFetcher::TextTargets());
  return text ? text->size() : 0;
}

std::optional<QByteArray> X11Clipboard::ReadBitmap() {
  const std::optional<QByteArray> image = FetchedIfOpen(SelectionFetcher::ImageTargets());
  if (!image) return std::nullopt;
  // Whichever image target was fetched (PNG, JPEG, ...) comes back as a BMP file.
  return BmpFileFromImageData(*image);
}

std::optional<QByteArray> X11Clipboard::ReadMetafile() {
  return FetchedIfOpen(SelectionFetcher::MetafileTargets());
}

std::optional<QStringList> X11Clipboard::ReadFileDropList() {
  return open_ ? FileList() : std::nullopt;
}

bool X11Clipboard::IsMarkedSecret() const {
  const auto snapshot = monitor_->CurrentSnapshot();
  return snapshot && snapshot->secret;
}

// Comes from the monitor, not from the snapshot that the reads use.
std::uint32_t X11Clipboard::ContentSequenceNumber() const { return monitor_->SequenceNumber(); }

void X11Clipboard::SetReadLimit(qint64 bytes) { monitor_->SetReadLimit(bytes); }

bool X11Clipboard::IsOwnContent() const {
  // The change whose new owner is the window Qt took the selection with.
  const auto snapshot = monitor_->CurrentSnapshot();
  // A stored owner of 0 (no write yet, or the last write was a captured copy) never matches.
  return snapshot && own_owner_window_ != 0 && snapshot->owner == own_owner_window_;
}

bool X11Clipboard::IsTextCut() const {
  const auto snapshot = monitor_->CurrentSnapshot();
  return snapshot && snapshot->text_cut;
}

bool X11Clipboard::Write(const ClipboardContent& content) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  auto data = std::make_unique<QMimeData>();
  if (content.unicode_text) data->setText(*content.unicode_text);
  if (content.rich_text) {
    // Offered under both RTF names, two of the rich-text targets that reads accept.
    data->setData("text/rtf", *content.rich_text);
    data->setData("application/rtf", *content.rich_text);
  }
  if (content.bitmap) {
    // A bitmap that does not decode as BMP is left out; the other formats are still written.
    const QImage image = QImage::fromData(*content.bitmap, "BMP");
    if (!image.isNull()) data->setImageData(image);
  }
  if (content.metafile) {
    // An enhanced metafile starts with its EMR_HEADER record (type 1).
    const bool enhanced = content.metafile->startsWith(QByteArray("\x01\x00\x00\x00", 4));
    data->setData(enhanced ? "image/x-emf" : "image/x-wmf", *content.metafile);
  }
  if (content.file_drop_list) {
    QList<QUrl> urls;
    for (const QString& path : *content.file_drop_list) urls.append(QUrl::fromLocalFile(path));
    // The paths are offered both as text/uri-list (through setUrls) and as gnome-copied-files, the
    // two targets the file-list parse reads.
    data->setUrls(urls);
    data->setData("x-special/gnome-copied-files",
                  GnomeCopiedFilesFromPaths(*content.file_drop_list));
  }
  // Nothing to offer leaves the clipboard as it was.
  if (data->formats().isEmpty()) return false;
  // QClipboard takes ownership of the mime data, hence release().
  clipboard->setMimeData(data.release(), QClipboard::Clipboard);
  // Taking the selection can fail (no display, another client's request
  // won): that is no write.
  if (!clipboard->ownsClipboard()) return false;
  // Qt takes the selection with the same window for every write: a copy to
  // be captured leaves no owner to tell the program's own writes by.
  own_owner_window_ = content.captured_as_copy ? 0 : SelectionOwnerOnQtConnection();
  return true;
}

// Makes a round trip to the X server on Qt's connection. It returns 0 when the app is not on the
// xcb platform, the atom cannot be interned, or the reply fails.
WindowId X11Clipboard::SelectionOwnerOnQtConnection() {
  const auto* x11 =
      qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return 0;
  const xcb_atom_t clipboard = InternAtom(c, "CLIPBOARD");
  if (clipboard == XCB_NONE) return 0;
  // XcbPtr frees the reply. Errors are not collected, so a failed request shows up only as a null
  // reply.
  XcbPtr<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
  return owner ? owner->owner : 0;
}

}  // namespace scrapwell
