#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace scrapwell {

// The clipboard formats the program reads and writes, by their Windows names.
// "HTML Format" and "Rich Text Format" are registered formats; the others are
// the standard CF_UNICODETEXT (CF_TEXT reads the same), CF_BITMAP/CF_DIB,
// CF_METAFILEPICT/CF_ENHMETAFILE and CF_HDROP.
enum class ClipboardFormat { Html, RichText, UnicodeText, Bitmap, Metafile, FileDropList };

// How much of one format of a change is read when nobody says otherwise
// (Clipboard::SetReadLimit): far above any text a person copies to read and
// above a screenshot of a large screen, while a runaway copy of hundreds of
// megabytes still cannot take the program's memory with it.
inline constexpr qint64 kDefaultClipboardReadLimit = qint64(64) << 20;

// The format's name as the system knows it ("HTML Format", "Rich Text Format",
// "CF_UNICODETEXT", ...), for logs and tests.
QString ClipboardFormatName(ClipboardFormat format);

// Everything one write puts on the clipboard at once (the Windows sequence
// open, empty, set data per format, close). Empty fields are not offered.
struct ClipboardContent {
  std::optional<QString> unicode_text{};
  std::optional<QByteArray> rich_text{};        // RTF document bytes
  std::optional<QByteArray> bitmap{};           // a complete BMP file image
  std::optional<QByteArray> metafile{};         // EMF (or WMF) file bytes
  std::optional<QStringList> file_drop_list{};  // local paths, in order
  // A copy the program makes on the user's behalf to be captured like any
  // other program's (a screen capture), not a clip put back: the change is
  // then not taken for the program's own content (IsOwnContent()).
  bool captured_as_copy = false;
};

// The system clipboard as the capture and paste code see it: Windows-shaped
// calls (open, is-format-available, get data, close) on the content of one
// clipboard change.
//
// Which change a read sees: the content belongs to the change that the
// clipboard monitor last announced (ClipboardMonitor::SequenceNumber()), not
// to whatever the clipboard holds by the time the caller gets round to
// reading it, so a burst of copies is read one change at a time and in order.
// ContentSequenceNumber() says which change the reads return.
//
// No call blocks the caller for long: on X11 the owner's data is fetched off
// the GUI thread as soon as the owner changes, with a bounded wait per
// transfer; an owner that answers slowly or never yields a change without
// content (Open() fails), and later changes are fetched as usual.
class Clipboard {
 public:
  virtual ~Clipboard() = default;

  // OpenClipboard: true when the current change can be read. False when its
  // owner did not answer in time (X11) or another program holds it open
  // (Windows); reads then return nothing.
  virtual bool Open() = 0;
  // CloseClipboard. Harmless when not open.
  virtual void Close() = 0;

  // IsClipboardFormatAvailable. Works without Open(), as on Windows.
  virtual bool IsFormatAvailable(ClipboardFormat format) const = 0;

  // GetClipboardData for the named format; nullopt when the clipboard is not
  // open, the format is not offered or its data could not be read.
  //
  // "HTML Format": the CF_HTML bytes (UTF-8 header "Version:",
  // "StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:" and, when the
  // source page is known, "SourceURL:", each line ended by CR LF, then the
  // HTML).
  virtual std::optional<QByteArray> ReadHtmlFormat() = 0;
  // "Rich Text Format": the RTF document bytes.
  virtual std::optional<QByteArray> ReadRichText() = 0;
  // CF_UNICODETEXT.
  virtual std::optional<QString> ReadUnicodeText() = 0;
  // How many bytes the text that ReadUnicodeText returns takes as the
  // clipboard holds it, found without converting it (0 when no text is
  // offered): enough to tell a copy of many megabytes beforehand.
  virtual qint64 UnicodeTextBytes() const = 0;
  // CF_BITMAP, as a complete BMP file image (file header + DIB).
  virtual std::optional<QByteArray> ReadBitmap() = 0;
  // CF_METAFILEPICT / CF_ENHMETAFILE: the metafile's file bytes, EMF or WMF
  // (they tell themselves apart by their first record).
  virtual std::optional<QByteArray> ReadMetafile() = 0;
  // CF_HDROP: the dropped files' full local paths, in order (DragQueryFile).
  virtual std::optional<QStringList> ReadFileDropList() = 0;

  // True when the owner marked the current content as secret (a password
  // manager's copy) so that clipboard histories must not keep it. The X11
  // marker is the target x-kde-passwordManagerHint with the value "secret".
  // A Windows backend answers true when the clipboard offers the registered
  // format "Clipboard Viewer Ignore" or
  // "ExcludeClipboardContentFromMonitorProcessing", or
  // "CanIncludeInClipboardHistory" holding the DWORD 0.
  virtual bool IsMarkedSecret() const = 0;
  // True when the current content is the program's own write (it put a clip
  // on the clipboard): such a change is never captured, whether or not the
  // program's flag for it is still set.
  virtual bool IsOwnContent() const = 0;

  // The sequence number of the change that the reads return.
  virtual std::uint32_t ContentSequenceNumber() const = 0;

  // At most `bytes` (> 0) of each format of a change are read, for the
  // changes fetched from now on (kDefaultClipboardReadLimit until set). Text
  // above the limit is cut to its first `bytes` bytes of UTF-8, at a
  // character boundary, and IsTextCut() says so; any other format above it
  // is not read at all, since a cut picture, document or file list is
  // broken. The part above the limit never enters the program's memory: the
  // transfer is given up at the limit.
  virtual void SetReadLimit(qint64 bytes) = 0;
  // True when the current change's text (ReadUnicodeText) was cut at the
  // read limit.
  virtual bool IsTextCut() const = 0;

  // Replaces the whole clipboard with `content` (open, empty, set each format,
  // close). The program becomes the owner; the change this causes is
  // announced by the monitor like any other. False when nothing could be put.
  virtual bool Write(const ClipboardContent& content) = 0;
};

// Whether the value of the X11 target x-kde-passwordManagerHint marks the
// copy as secret: "secret" in any case, with any white space around it.
// Password managers differ in how they spell it, and a secret that slipped
// through would stay in the history in the clear.
bool IsSecretHintValue(const QByteArray& value);

// The largest length, at most `length`, to which `utf8` can be cut without
// splitting a character's byte sequence. `length` may exceed the size.
qsizetype Utf8CutLength(const QByteArray& utf8, qsizetype length);

}  // namespace scrapwell
