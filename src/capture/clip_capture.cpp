#include "capture/clip_capture.h"

#include <QColor>
#include <optional>

#include "capture/browser_poll.h"
#include "capture/html_format.h"
#include "clips/capture_state.h"
#include "clips/pending_clips.h"
#include "clips/run_while_answering.h"
#include "picture/image_cache.h"
#include "platform/clipboard.h"
#include "platform/internet_explorer_title.h"
#include "platform/sound.h"
#include "platform/window_system.h"
#include "richtext/edit_cache.h"
#include "richtext/rtf_reader.h"
#include "store/clip_records.h"
#include "store/settings.h"
#include "store/store_error.h"
#include "store/store_file.h"

namespace scrapwell {
namespace {

constexpr int kNameLength = 200;
// Texts and payloads of more bytes than this are made and written off the
// GUI thread: the window keeps answering meanwhile.
constexpr qsizetype kLongStepSize = 256 * 1024;
// A file name comes through a buffer of 255 characters, terminator included.
constexpr int kFileNameLength = 254;

// The comments of a clip whose text was cut at the clipboard size ceiling,
// so that nobody takes the clip for the whole copy.
QString CutTextNote(const Settings& settings) {
  return QString(
             "Only the first %1 MiB of this copy were kept: it was larger than the clipboard "
             "size limit (setting %2).")
      .arg(settings.ClipboardLimitBytes() >> 20)
      .arg(QLatin1String(kClipboardLimitSetting));
}

// A clip's name is the caption of its row wherever it is listed: white space
// and line breaks around a copy would show there as a blank or broken caption
// (a copy starting with a line break shows nothing readable), so the name is
// taken from the text without them.
QString NameOfText(const QString& text) {
  // Only the beginning is looked at: a copy may be many megabytes.
  qsizetype start = 0;
  while (start < text.size() && text.at(start).isSpace()) ++start;
  return QStringView(text).mid(start, kNameLength).trimmed().toString();
}

// Closes the clipboard on every way out of the capture, errors included.
class ClipboardSession {
 public:
  explicit ClipboardSession(Clipboard& clipboard) : clipboard_(clipboard) {}
  ~ClipboardSession() { Close(); }
  bool Open() {
    open_ = clipboard_.Open();
    return open_;
  }
  void Close() {
    if (open_) clipboard_.Close();
    open_ = false;
  }

 private:
  Clipboard& clipboard_;
  bool open_ = false;
};

class Capture {
 public:
  Capture(CaptureServices& services, const CaptureRequest& request)
      : s_(services), request_(request), clipboard_(services.clipboard) {}

  CaptureOutcome Run() {
    window_ = request_.foreground_title ? *request_.foreground_title
                                        : s_.windows.WindowText(request_.foreground);
    ReadPageAddress();
    if (clipboard_.Open()) TakeFirstFormat();
    clipboard_.Close();
    if (!paste_window_.isEmpty() && s_.paste_into_window) s_.paste_into_window(paste_window_);
    return outcome_;
  }

 private:
  Clipboard& board() { return s_.clipboard; }

  void PassOn() {
    if (s_.pass_on) s_.pass_on();
  }

  void ReadPageAddress() {
    if (clipboard_.Open()) {
      if (board().IsFormatAvailable(ClipboardFormat::Html)) {
        if (const auto block = board().ReadHtmlFormat()) {
          const HtmlFormatInfo info = ParseHtmlFormat(*block);
          fragment_ = info.fragment;
          url_ = info.source_url;
        }
      }
      clipboard_.Close();
    }
    const QString polled = s_.browser_poll.polled_address();
    const bool opera = ExecutableFileName(s_.windows, request_.foreground) == "OPERA.EXE";
    if (url_.isEmpty() && window_.contains(InternetExplorerTitle(s_.registry))) {
      url_ = polled;
    } else if (window_.contains(QLatin1String("Netscape")) || opera) {
      url_ = polled;
    }
    const QString& alt_browser = s_.settings.AltIE;
    if (url_.isEmpty() && !alt_browser.isEmpty() && window_.contains(alt_browser)) url_ = polled;
    if (url_.isEmpty() && request_.foreground_is_main_window && request_.browser_visible &&
        s_.embedded_browser_address) {
      url_ = s_.embedded_browser_address();
    }
  }

  void TakeFirstFormat() {
    // File managers offer a plain-text form of a file copy beside the list
    // (the paths or URIs as text); that text is only a rendering of the list,
    // so a copy that offers a list is a copy of files, whatever else it offers.
    if (board().IsFormatAvailable(ClipboardFormat::FileDropList)) {
      CaptureFiles();
    } else if (board().IsFormatAvailable(ClipboardFormat::RichText)) {
      CaptureRichText();
    } else if (board().IsFormatAvailable(ClipboardFormat::UnicodeText)) {
      CaptureText();
    } else if (board().IsFormatAvailable(ClipboardFormat::Bitmap)) {
      CaptureImage(ClipboardFormat::Bitmap);
    } else if (board().IsFormatAvailable(ClipboardFormat::Metafile)) {
      CaptureImage(ClipboardFormat::Metafile);
    }
  }

  // False when the buffer's text was captured last; the buffer then gets its
  // previous text back.
  bool PassesDuplicateCheck(const QString& previous_text) {
    const QString text = s_.edit_cache.PlainText();
    if (text == s_.state.last_captured_text) {
      s_.edit_cache.SetText(previous_text);
      return false;
    }
    s_.state.last_captured_text = text;
    return true;
  }

  bool WithinTextLimit(qint64 size) const {
    return !(s_.settings.IgnoreText == "1" && size > s_.settings.TextSize);
  }

  // The address must stand at the copy's very first character; the name no
  // longer shows where that was.
  void TakeAddressFromText(const QString& text) {
    if (url_.isEmpty()) url_ = AddressAtStart(text.left(kNameLength));
  }

  void CaptureRichText() {
    const std::optional<QByteArray> rtf = board().ReadRichText();
    if (!rtf) return;
    clipboard_.Close();
    const QString previous_text = s_.edit_cache.PlainText();
    s_.edit_cache.SetMode(EditCache::Mode::kRich);
    s_.edit_cache.Clear();
    // A document the reader cannot make sense of pastes nothing.
    if (!ReadRtf(*rtf, s_.edit_cache.document())) return;
    clipboard_.Open();
    if (!PassesDuplicateCheck(previous_text)) return;
    size_ = s_.edit_cache.StreamOut().size();
    const std::optional<QString> text = board().ReadUnicodeText();
    if (!text) {
      // Rich text without a plain twin: whatever picture comes with it.
      if (board().IsFormatAvailable(ClipboardFormat::Bitmap)) {
        CaptureImage(ClipboardFormat::Bitmap);
      } else if (board().IsFormatAvailable(ClipboardFormat::Metafile)) {
        CaptureImage(ClipboardFormat::Metafile);
      }
      return;
    }
    name_ = NameOfText(*text);
    TakeAddressFromText(*text);
    clipboard_.Close();
    PassOn();
    if (!WithinTextLimit(size_)) return;
    Store(kCaptureRichText, QLatin1String(kClipTypeRtf), s_.edit_cache.PlainText());
  }

  void CaptureText() {
    // Reading (converting) the text and making its payload is the long part
    // of a large copy. The buffer is then handed the finished content: it is
    // never shared with the thread that makes it.
    const QTextCharFormat format = OneFormat(s_.settings.DefFont, s_.settings.DefSize, Qt::black);
    const QFont default_font = s_.edit_cache.DefaultFont();
    const QString& last_text = s_.state.last_captured_text;
    std::optional<OneFormatContent> content;
    bool duplicate = false;
    RunLongStep(LongStepRunnerFor(board().UnicodeTextBytes()), [&] {
      const std::optional<QString> text = board().ReadUnicodeText();
      if (!text) return;
      content = MakeOneFormatContent(*text, format, default_font);
      duplicate = content->plain_text == last_text;
    });
    if (!content) return;
    if (board().IsTextCut()) note_ = CutTextNote(s_.settings);
    clipboard_.Close();
    PassOn();
    if (duplicate) return;
    s_.state.last_captured_text = content->plain_text;
    s_.edit_cache.SetContent(std::move(*content));
    size_ = s_.edit_cache.StreamOut().size();
    name_ = NameOfText(s_.edit_cache.PlainText());
    TakeAddressFromText(s_.edit_cache.PlainText());
    if (!WithinTextLimit(size_)) return;
    Store(kCaptureText, QLatin1String(kClipTypeText), s_.edit_cache.PlainText());
  }

  void CaptureImage(ClipboardFormat format) {
    const bool bitmap = format == ClipboardFormat::Bitmap;
    const std::optional<QByteArray> bytes = bitmap ? board().ReadBitmap() : board().ReadMetafile();
    if (!bytes) return;
    const bool loaded =
        bitmap ? s_.image_cache.LoadBitmap(*bytes) : s_.image_cache.LoadMetafile(*bytes);
    clipboard_.Close();
    PassOn();
    if (!loaded) return;
    size_ = s_.image_cache.Payload().size();
    name_ = s_.image_cache.Name();
    if (s_.settings.IgnoreImage == "1" && size_ > s_.settings.ImageSize) return;
    // Pictures are stored as they came: no rule rewrites them.
    Store(kCapturePicture, QLatin1String(bitmap ? kClipTypeBitmap : kClipTypeMetafile), QString(),
          /*replace=*/false);
  }

  void CaptureFiles() {
    if (s_.settings.IgnoreHDROPS == "1") return;
    const std::optional<QStringList> files = board().ReadFileDropList();
    if (!files) return;
    QString list;
    for (const QString& file : *files) list += file.left(kFileNameLength) + "\r\n";
    const QString previous_text = s_.edit_cache.PlainText();
    s_.edit_cache.SetText(list);
    clipboard_.Close();
    PassOn();
    if (!PassesDuplicateCheck(previous_text)) return;
    size_ = s_.edit_cache.StreamOut().size();
    // One line in the list: each line break shows as two spaces.
    name_ = list.left(kNameLength);
    for (QChar& c : name_) {
      if (c.unicode() < 32 || c.unicode() > 126) c = u' ';
    }
    if (!WithinTextLimit(size_)) return;
    Store(kCaptureFiles, QLatin1String(kClipTypeDropFiles), s_.edit_cache.PlainText());
  }

  void Store(int type_code, const QString& type, const QString& content, bool replace = true) {
    const RuleInput input{name_, window_, type_code, content, url_};
    const RuleVerdict verdict =
        s_.rules ? s_.rules(input) : DefaultCategoryVerdict(s_.default_cat_id);
    paste_window_ = verdict.paste_window;
    if (verdict.ignore) return;
    if (replace && verdict.replace) {
      s_.edit_cache.SetText(verdict.replace(s_.edit_cache.PlainText()));
      name_ = verdict.replace(name_);
    }
    const QString comments =
        note_.isEmpty() ? fragment_
                        : note_ + (fragment_.isEmpty() ? QString() : "\r\n\r\n" + fragment_);
    NewClip clip{name_, size_,  verdict.ask_for_comments, comments, verdict.category_id, url_,
                 type,  window_};
    const QDateTime time = s_.now ? s_.now() : QDateTime::currentDateTime();
    // Behind copies that wait for a lock, a copy waits too: they are stored
    // in the order they were made.
    if (s_.pending && !s_.pending->empty()) return Queue(clip, time);
    try {
      outcome_.added = AddClip(s_.store, s_.edit_cache, s_.image_cache, clip, s_.state.append_mode,
                               s_.ask_comments, time, LongStepRunnerFor(size_));
    } catch (const StoreError& error) {
      if (!s_.pending || !IsLockError(error)) throw;
      return Queue(clip, time);
    }
    outcome_.stored = true;
    const bool picture =
        type == QLatin1String(kClipTypeBitmap) || type == QLatin1String(kClipTypeMetafile);
    outcome_.payload_in_text_buffer = outcome_.added.inserted && !picture;
    outcome_.clip = clip;
    outcome_.time = time;
    if (s_.settings.PlayWav == "1") s_.sound.PlayFile(s_.settings.WavFile);
  }

  // Steps on more than kLongStepSize characters or bytes run while the
  // window keeps answering; smaller ones at once.
  static LongStepRunner LongStepRunnerFor(qint64 size) {
    if (size <= kLongStepSize) return {};
    return [](const std::function<void()>& step) { RunWhileAnswering(step); };
  }

  // Keeps the copy for later. It is stored as a clip of its own (append
  // mode and the comments prompt do not apply to a copy stored later).
  void Queue(const NewClip& clip, const QDateTime& time) {
    const bool kept = s_.pending->Add(PendingClipOf(clip, s_.edit_cache, s_.image_cache, time));
    outcome_.queued = kept;
    outcome_.refused = !kept;
    outcome_.clip = clip;
    outcome_.time = time;
  }

  CaptureServices& s_;
  const CaptureRequest& request_;
  ClipboardSession clipboard_;
  CaptureOutcome outcome_;
  QString window_;
  QString url_;
  QString fragment_;
  // Said about the copy in the comments, before the fragment.
  QString note_;
  QString name_;
  qint64 size_ = 0;
  QString paste_window_;
};

}  // namespace

QString AddressAtStart(const QString& name) {
  for (const char* scheme : {"http://", "mailto:", "https://", "ftp://"}) {
    if (name.startsWith(QLatin1String(scheme))) {
      const qsizetype space = name.indexOf(u' ');
      return space < 0 ? name : name.left(space);
    }
  }
  return QString();
}

CaptureOutcome CaptureClip(CaptureServices& services, const CaptureRequest& request) {
  // A password manager's copy never reaches the history, not even as the
  // last captured text.
  if (services.clipboard.IsMarkedSecret()) return {};
  // The program's own write (a clip put back on the clipboard) is no copy,
  // even should the flag that says so have been used up.
  if (services.clipboard.IsOwnContent()) return {};
  return Capture(services, request).Run();
}

}  // namespace scrapwell
