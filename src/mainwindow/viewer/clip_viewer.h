#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "mainwindow/common/shown_clip.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTextDocument;

namespace scrapwell {

class ClipDocumentLoader;
class ClipEditor;
class CommandSet;
class EditToolBar;
class ImageScrollView;
struct ClipSession;
struct MainState;

// What the viewer works with; everything outlives it.
struct ClipViewerServices {
  ClipSession& session;
  MainState& state;
  const CommandSet& commands;
  // `tc1` with its "Clip" and "Comments" pages, which the viewer fills.
  QTabWidget& tabs;
  // `ViewerPop`, opened on the editor and the picture.
  QMenu& popup;
  // Parent of the font dialog.
  QWidget& window;
  // Id of the clip selected in the clip list (0: none).
  std::function<qint64()> selected_clip_id;
};

// The viewer pane, the tab control `tc1`: the "Clip" tab shows a text clip in
// the editor `EditView` under its toolbar `EditBar`, or a picture in
// `ImageView`; the "Comments" tab shows the clip's comments in
// `memoComments`. Edits and comments go back to the clip store when the user
// leaves the editor or the memo. A third tab, "Web Browser", is the
// WebBrowserTab's where the program has one; the viewer hides its own
// controls while it is in front and hands it pages (ShowHtmlRequested).
//
// A text clip of more than kShownAtOnceBytes shows its first
// kBeginningBytes at once, read-only, under the note `PartialNote`, whose
// link shows the whole clip (ShowWholeClip): its document is then built on
// another thread and takes the beginning's place when ready. Laying out and
// keeping megabytes of text costs seconds and hundreds of megabytes, which
// only a reader who wants the whole clip should pay. Nothing is written back
// from a clip shown in part, so its beginning never replaces the clip.
class ClipViewer : public QObject {
  Q_OBJECT
 public:
  // Payloads up to this size are shown whole at once.
  static constexpr qsizetype kShownAtOnceBytes = 1 << 20;
  // How much of a larger payload is shown at first.
  static constexpr qsizetype kBeginningBytes = 256 << 10;

  explicit ClipViewer(ClipViewerServices services, QObject* parent = nullptr);
  ~ClipViewer() override;

  // The clip of the selected list row (none when no row is selected).
  void ShowSelectedClip();
  // Shows the clip `clip_id` as the current clip; 0 means no clip. The
  // "Clip" tab comes to the front unless `keep_tab`: then the tab the user
  // was reading stays.
  void ShowClip(qint64 clip_id, bool keep_tab = false);
  // Another category is chosen: no clip, the "Clip" tab in front, and the
  // commands that need a clip ("Reformat Clip", "Launch URL") off.
  void ShowNoClipForNewCategory();
  // The clip `clip_id` was just captured and stored from the text buffer as
  // it stands: showing it next takes its document from there instead of
  // reading back and parsing what was just written. 0 ends that.
  void ExpectCapturedClip(qint64 clip_id) { captured_clip_id_ = clip_id; }
  // Shows the controls of the tab in front. `chosen_by_user`: the user
  // clicked the tab, so the "Clip" tab shows the selected clip anew.
  void tc1Change(bool chosen_by_user = false);
  void ToggleClipComments1Click();
  // "View as &HTML": the comments when they hold HTML (a clip taken from a
  // web page keeps its HTML fragment there), else the editor's text, as a
  // page of the "Web Browser" tab.
  void mnuViewHTMLClick();
  // Brings the "Clip" tab to the front and the focus into the editor.
  void ShowClipTabAndFocusEditor();
  // The rest of a clip shown in part: read in the background, shown (and
  // editable) once read. Nothing when the clip is shown whole.
  void ShowWholeClip();
  // The editor shows only the beginning of the clip (the whole may be on
  // its way).
  bool shown_in_part() const { return shown_in_part_; }
  // The whole of a clip shown in part is being read (ShowWholeClip); its
  // document has not been handed over yet.
  bool ReadingWholeClip() const;

  // Writes the editor's text back to the shown clip when the user changed
  // it since it was loaded or last written.
  void EditViewExit();
  // The same for the comments.
  void memoCommentsExit();
  // Both, before something else takes the viewer's place (a refresh, a new
  // category, a capture, the close): those do not take the focus, so the
  // exits above would not run.
  void WriteBack();

  // The Edit menu's and the toolbar's undo: the editor's own.
  void mnuUndoClick();
  void Paste();
  void mnuWordWrapClick();
  void mnuFontClick();

  // Word wrap, picture mode and comments font from the settings.
  void ApplySettings();
  // Refits a scaled picture and repaints the editor.
  void RePosition();

  // What the viewer shows now, for the parts that print, mail or save it.
  ShownClip Shown() const;

  qint64 shown_clip_id() const { return shown_clip_id_; }
  const QString& shown_type() const { return shown_type_; }
  bool ImageShowing() const;
  bool CommentsShowing() const;
  // The "Web Browser" tab is in front.
  bool WebShowing() const;
  // The store can only be read: the clip is shown, never changed.
  bool StoreReadOnly() const;

  // How a web address in the editor is opened.
  void set_link_opener(std::function<void(const QString&)> open);

  ClipEditor* EditView = nullptr;
  EditToolBar* EditBar = nullptr;
  ImageScrollView* ImageView = nullptr;
  QPlainTextEdit* memoComments = nullptr;
  // Above the editor while a clip is shown in part; its link shows the whole.
  QLabel* PartialNote = nullptr;

 signals:
  // An edit changed a clip's type ("Drop Files" became "Text"); the clip
  // list shows the new type and its icon.
  void ClipTypeChanged(qint64 clip_id, const QString& type);
  // Another clip's text was loaded into the editor.
  void ClipLoaded();
  // The editor toolbar's full-view button.
  void FullPaneRequested();
  // "View as &HTML": `html` is to be shown as a page.
  void ShowHtmlRequested(const QString& html);
  // The pop-up's "&Copy" while the "Web Browser" tab is in front.
  void BrowserCopyRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectCommands();
  void SelectTab(int index);
  void ShowClipOnTab(qint64 clip_id);
  void ShowNoClip();
  // Shows a text payload of `size` bytes whose first bytes are `start`:
  // whole when that is all of it, else by its beginning.
  void LoadEditor(const QByteArray& start, qint64 size);
  // Shows `document`, which is the beginning of a payload of `size` bytes
  // when `in_part`.
  void PutInEditor(std::unique_ptr<QTextDocument> document, bool in_part, qint64 size);
  // The editor shows a clip whole (or none) from here on.
  void EndPartialView();
  void EnableTextCommands(bool enabled);
  void FollowCopyState();
  void ApplyWordWrap(bool on);

  ClipViewerServices s_;
  qint64 shown_clip_id_ = 0;
  qint64 captured_clip_id_ = 0;
  QString shown_type_;
  // The editor holds the text of the shown clip.
  bool editor_holds_clip_ = false;
  bool selecting_tab_ = false;
  bool shown_in_part_ = false;
  ClipDocumentLoader* whole_loader_ = nullptr;
};

}  // namespace scrapwell
