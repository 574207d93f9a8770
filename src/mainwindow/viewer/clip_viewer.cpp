/*
 * Shows the selected clip in the clip tab, as text in the ClipEditor or as a picture in the image
 * view, with its notes in the comments tab, and writes edits back to the store when the editor or
 * the notes lose the focus. ShowClip leads through ShowClipOnTab to LoadEditor and PutInEditor for
 * text, or to the image view for pictures. A text payload longer than kShownAtOnceBytes is shown
 * only from its beginning, read-only under PartialNote, until ShowWholeClip has ClipDocumentLoader
 * read all of it off the GUI thread. The fields shown_clip_id_, shown_type_, shown_in_part_ and
 * editor_holds_clip_ decide which controls tc1Change shows, which commands are enabled and whether
 * EditViewExit writes anything back.
 */
#include "mainwindow/viewer/clip_viewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFontDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "clips/clip_commands.h"
#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/viewer/clip_document_loader.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/edit_bar.h"
#include "mainwindow/viewer/image_view.h"
#include "picture/image_cache.h"
#include "richtext/edit_cache.h"
#include "richtext/text_payload.h"
#include "richtext/text_transforms.h"
#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

// Page indexes in s_.tabs; any index above kCommentsTab counts as the web view (see WebShowing).
constexpr int kClipTab = 0;
constexpr int kCommentsTab = 1;

// Only these two types go to the image view; every other type is read as a text payload.
bool IsPictureType(const QString& type) {
  return type == QLatin1String(kClipTypeBitmap) || type == QLatin1String(kClipTypeMetafile);
}

}  // namespace

// BuildControls must run before ConnectCommands, which connects to the controls it creates; word
// wrap starts on until ApplySettings applies the stored setting.
ClipViewer::ClipViewer(ClipViewerServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  setObjectName("ClipViewer");
  // Parented to the viewer, so it goes with it, and its destructor cancels a load that is still
  // running.
  whole_loader_ = new ClipDocumentLoader(this);
  BuildControls();
  ConnectCommands();
  ApplyWordWrap(true);
}

ClipViewer::~ClipViewer() = default;

void ClipViewer::BuildControls() {
  QWidget* clip_page = s_.tabs.widget(kClipTab);
  EditView = new ClipEditor(clip_page);
  EditBar = new EditToolBar(EditView, clip_page);
  // The edit bar may not move the focus into the editor while the state's first_activation flag is
  // set.
  EditBar->set_may_focus_editor([this] { return !s_.state.first_activation; });
  ImageView = new ImageScrollView(clip_page);
  ImageView->hide();
  PartialNote = new QLabel(clip_page);
  PartialNote->setObjectName("PartialNote");
  PartialNote->setWordWrap(true);
  PartialNote->setContentsMargins(4, 2, 4, 2);
  PartialNote->hide();
  auto* clip_layout = new QVBoxLayout(clip_page);
  clip_layout->setContentsMargins(0, 0, 0, 0);
  clip_layout->setSpacing(0);
  clip_layout->addWidget(EditBar);
  clip_layout->addWidget(PartialNote);
  clip_layout->addWidget(EditView, 1);
  clip_layout->addWidget(ImageView, 1);

  QWidget* comments_page = s_.tabs.widget(kCommentsTab);
  memoComments = new QPlainTextEdit(comments_page);
  memoComments->setObjectName("memoComments");
  // The filter catches the notes' focus-out so that eventFilter can write the notes back.
  memoComments->installEventFilter(this);
  auto* comments_layout = new QVBoxLayout(comments_page);
  comments_layout->setContentsMargins(0, 0, 0, 0);
  comments_layout->addWidget(memoComments);

  // Both controls open the same popup menu, at the clicked point mapped to screen coordinates.
  for (QWidget* control : {static_cast<QWidget*>(EditView), static_cast<QWidget*>(ImageView)}) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint& at) { s_.popup.popup(control->mapToGlobal(at)); });
  }
}

void ClipViewer::ConnectCommands() {
  // A tab change made by the user runs tc1Change(true), which shows the selected clip again;
  // SelectTab sets selecting_tab_ so that its own changes skip this.
  connect(&s_.tabs, &QTabWidget::currentChanged, this, Guarded([this] {
    if (!selecting_tab_) tc1Change(true);
  }));
  connect(EditView, &ClipEditor::FocusEntered, this, [this] {
    s_.state.editor_has_focus = true;
    FollowCopyState();
  });
  // Leaving the editor writes the clip back.
  connect(EditView, &ClipEditor::FocusLeft, this, Guarded([this] { EditViewExit(); }));
  connect(EditView, &QTextEdit::selectionChanged, this, &ClipViewer::FollowCopyState);
  // Any link in the note, here only "whole", starts reading the whole clip.
  connect(PartialNote, &QLabel::linkActivated, this, Guarded([this] { ShowWholeClip(); }));

  using C = Command;
  const CommandSet& commands = s_.commands;
  commands.OnTriggered(C::mnuUndo, this, [this] { mnuUndoClick(); });
  commands.OnTriggered({C::mnuPaste, C::popPaste}, this, [this] { Paste(); });
  commands.OnTriggered(C::popCopy, this, [this] {
    if (CommentsShowing()) {
      memoComments->copy();
    } else if (WebShowing()) {
      emit BrowserCopyRequested();
    } else if (ImageShowing()) {
      QApplication::clipboard()->setImage(ImageView->picture());
    } else {
      EditView->copy();
    }
  });
  // These popup entries trigger the menu commands rather than repeating their handlers.
  commands.OnTriggered(C::popViewerSaveAs, this, [&commands] { commands[C::SaveAs1].trigger(); });
  commands.OnTriggered(C::popViewHTML, this, [&commands] { commands[C::mnuViewHTML].trigger(); });
  commands.OnTriggered(C::mnuViewHTML, this, [this] { mnuViewHTMLClick(); });
  commands.OnTriggered(C::mnuWordWrap, this, [this] { mnuWordWrapClick(); });
  commands.OnTriggered({C::mnuFont, C::tbFont}, this, [this] { mnuFontClick(); });
  commands.OnTriggered(C::ToggleClipComments1, this, [this] { ToggleClipComments1Click(); });
  commands.OnTriggered(C::Save1, this, [this] { EditViewExit(); });

  connect(EditBar->SaveButton, &QAction::triggered, this, Guarded([this] { EditViewExit(); }));
  connect(EditBar->PrintButton, &QAction::triggered, this,
          [&commands] { commands[C::Print1].trigger(); });
  connect(EditBar->FontButton, &QAction::triggered, this, [this] { mnuFontClick(); });
  connect(EditBar->FullViewButton, &QAction::triggered, this, [this] { emit FullPaneRequested(); });
}

void ClipViewer::set_link_opener(std::function<void(const QString&)> open) {
  EditView->set_link_opener(std::move(open));
}

// The snapshot's text points at the editor's own document. The view is chosen by precedence:
// comments, then web, then picture, then text.
ShownClip ClipViewer::Shown() const {
  ShownClip shown;
  shown.clip_id = shown_clip_id_;
  shown.type = shown_type_;
  shown.in_part = shown_in_part_;
  shown.text = EditView->document();
  shown.picture = ImageView->picture();
  if (CommentsShowing()) {
    shown.view = ShownClip::View::kComments;
    shown.comments = memoComments->toPlainText();
  } else if (WebShowing()) {
    shown.view = ShownClip::View::kWeb;
  } else if (ImageShowing()) {
    shown.view = ShownClip::View::kPicture;
  } else {
    shown.view = ShownClip::View::kText;
  }
  return shown;
}

bool ClipViewer::ReadingWholeClip() const { return whole_loader_->running(); }

bool ClipViewer::ImageShowing() const { return !ImageView->isHidden(); }

bool ClipViewer::CommentsShowing() const { return s_.tabs.currentIndex() == kCommentsTab; }

// A tab after these two is the web browser's (WebBrowserTab).
bool ClipViewer::WebShowing() const { return s_.tabs.currentIndex() > kCommentsTab; }

// setCurrentIndex emits currentChanged before it returns, so the flag is still set while the
// handler runs.
void ClipViewer::SelectTab(int index) {
  selecting_tab_ = true;
  s_.tabs.setCurrentIndex(index);
  selecting_tab_ = false;
}

// Without a selected_clip_id callback, no clip is shown.
void ClipViewer::ShowSelectedClip() { ShowClip(s_.selected_clip_id ? s_.selected_clip_id() : 0); }

// ShowClipOnTab always switches to the clip tab. The earlier tab is put back with a plain
// setCurrentIndex, so if it differs, currentChanged runs tc1Change(true) as it would for a user's
// choice.
void ClipViewer::ShowClip(qint64 clip_id, bool keep_tab) {
  const int tab = s_.tabs.currentIndex();
  ShowClipOnTab(clip_id);
  if (keep_tab) s_.tabs.setCurrentIndex(tab);
}

// Id 0 or a closed store empties the viewer; during a row drag the shown clip stays and only
// Properties is disabled.
void ClipViewer::ShowClipOnTab(qint64 clip_id) {
  if (clip_id == 0 || !s_.session.store) {
    ShowNoClip();
    return;
  }
  // While rows are dragged the clip shown stays as it is.
  if (s_.state.clip_dragging) {
    s_.commands[Command::mnuProp].setEnabled(false);
    return;
  }
  ClipStore& store = *s_.session.store;
  const QString type = ReadClipType(store, clip_id);
  shown_clip_id_ = clip_id;
  shown_type_ = type;
  if (!IsPictureType(type)) {
    // For the clip just captured, a document already built in the edit cache is used instead of
    // reading the store again.
    std::unique_ptr<QTextDocument> captured =
        clip_id == captured_clip_id_
            ? s_.session.edit_cache.TakeOneFormatDocument(kShownAtOnceBytes)
            : nullptr;
    // The hidden buffer is emptied before the payload is read, so that a
    // capture's copy of a large text is gone by then.
    s_.session.edit_cache.Clear();
    if (!CommentsShowing()) {
      ImageView->hide();
      EditView->show();
    }
    if (captured) {
      PutInEditor(std::move(captured), /*in_part=*/false, 0);
    } else {
      // No more than can be shown at once is read.
      const ClipStore::PayloadStart start = store.LoadClipPayloadStart(clip_id, kShownAtOnceBytes);
      // start.size is the payload's full length, so a reply shorter than that means the clip is
      // shown in part.
      LoadEditor(start.bytes, start.size);
    }
    // Only a whole clip in a writable store counts as held by the editor; EditViewExit writes back
    // only then.
    editor_holds_clip_ = !shown_in_part_ && !StoreReadOnly();
  } else {
    // A picture cancels any partial view and any whole-clip read of the clip shown before.
    EndPartialView();
    editor_holds_clip_ = false;
    // A payload that is not a picture leaves the view as it was.
    ImageCache picture;
    if (picture.LoadPayload(store.LoadClipPayload(clip_id), type)) {
      ImageView->SetPicture(picture.image());
    }
    if (!CommentsShowing()) {
      ImageView->show();
      EditView->hide();
    }
    ImageView->ScaleImageToView();
  }
  // SelectTab keeps the handler from reloading, and tc1Change() then adjusts the controls without
  // showing the clip again.
  SelectTab(kClipTab);
  tc1Change();
  // A clip shown in part is not to be changed: its edits would be lost.
  EnableTextCommands(!ImageShowing() && !shown_in_part_);
  memoComments->clear();
  memoComments->setReadOnly(StoreReadOnly());
  // Notes are stored with CRLF and edited with LF; memoCommentsExit converts them back with
  // WithCrLf.
  memoComments->setPlainText(ReadClipNotes(store, clip_id).replace("\r\n", "\n"));
  // Cleared so that only the user's later edits count as changes to write back.
  memoComments->document()->setModified(false);
  s_.commands[Command::mnuProp].setEnabled(true);
}

// The shown clip went away (deleted, moved, or no row selected): the editor
// is emptied and stands for no clip, so nothing typed there is mistaken for
// the clip's text.
void ClipViewer::ShowNoClipForNewCategory() {
  SelectTab(kClipTab);
  ShowNoClip();
  s_.commands.SetEnabled({Command::ReformatClip1, Command::mnuLaunchURL, Command::tbLaunch}, false);
}

// EndPartialView comes first, so a whole-clip read still running is cancelled before the editor is
// emptied.
void ClipViewer::ShowNoClip() {
  EndPartialView();
  s_.commands[Command::mnuProp].setEnabled(false);
  shown_clip_id_ = 0;
  editor_holds_clip_ = false;
  ImageView->hide();
  EditView->clear();
  EditView->document()->setModified(false);
  memoComments->clear();
  memoComments->document()->setModified(false);
  if (!CommentsShowing()) EditView->show();
  tc1Change();
}

// The content goes in as a new document, so the previous clip's edits cannot
// be undone into this one.
void ClipViewer::LoadEditor(const QByteArray& start, qint64 size) {
  // A 5,000,000-byte clip whose start holds fewer bytes than that gives in_part true and is cut to
  // kBeginningBytes at a point the reader can still parse; when start holds the whole payload, it
  // is read whole.
  const bool in_part = size > start.size();
  auto document = std::make_unique<QTextDocument>();
  ReadClipPayload(in_part ? PayloadBeginning(start, kBeginningBytes) : start, *document);
  PutInEditor(std::move(document), in_part, size);
}

// EndPartialView resets read-only from the store alone, so the in-part read-only setting must come
// after it.
void ClipViewer::PutInEditor(std::unique_ptr<QTextDocument> document, bool in_part, qint64 size) {
  EndPartialView();
  shown_in_part_ = in_part;
  EditView->ReplaceDocument(std::move(document));
  if (shown_in_part_) {
    EditView->setReadOnly(true);
    const QLocale locale;
    PartialNote->setText(
        QString("Only the first %1 of this clip of %2 are shown, so that the window stays "
                "quick; the clip cannot be edited until it is shown whole. "
                "<a href=\"whole\">Show the whole clip</a>")
            .arg(locale.formattedDataSize(kBeginningBytes), locale.formattedDataSize(size)));
  }
  // Hidden while the notes page is up; tc1Change shows it again when the clip tab returns.
  PartialNote->setVisible(shown_in_part_ && !CommentsShowing());
  EditView->moveCursor(QTextCursor::Start);
  // Only what the user changes from here on is written back.
  EditView->document()->setModified(false);
  emit ClipLoaded();
}

// Cancels a whole-clip read, so its document never replaces a clip shown later.
void ClipViewer::EndPartialView() {
  whole_loader_->Cancel();
  shown_in_part_ = false;
  EditView->setReadOnly(StoreReadOnly());
  PartialNote->hide();
}

// Nothing happens without a partial view, with a read already running, or with no store.
void ClipViewer::ShowWholeClip() {
  if (!shown_in_part_ || whole_loader_->running() || !s_.session.store) return;
  PartialNote->setText("Reading the whole clip...");
  const qint64 clip_id = shown_clip_id_;
  // Read from the store again: the viewer does not keep megabytes for a
  // reader who may never ask for them.
  whole_loader_->Start(s_.session.store->LoadClipPayload(clip_id),
                       [this, clip_id](std::unique_ptr<QTextDocument> document) {
                         // The document is dropped if another clip is now shown or the partial
                         // view has ended.
                         if (clip_id != shown_clip_id_ || !shown_in_part_) return;
                         // The whole document takes the place of the beginning; after that the
                         // clip is editable, held by the editor and starts unmodified.
                         EditView->ReplaceDocument(std::move(document));
                         EndPartialView();
                         editor_holds_clip_ = !StoreReadOnly();
                         tc1Change();
                         EnableTextCommands(!ImageShowing());
                         EditView->moveCursor(QTextCursor::Start);
                         EditView->document()->setModified(false);
                         emit ClipLoaded();
                       });
}

// With no store this is false; callers that write check the store themselves.
bool ClipViewer::StoreReadOnly() const { return s_.session.store && s_.session.store->read_only(); }

void ClipViewer::EnableTextCommands(bool enabled) {
  using C = Command;
  // The commands that change the clip; none can be kept in a read-only store.
  enabled = enabled && !StoreReadOnly();
  s_.commands.SetEnabled(
      {C::Format1, C::mnuChangeCase, C::popChangeCase, C::ReformatClip1, C::Undo1, C::mnuPaste,
       C::popPaste, C::SpellcheckClip1, C::tbSpellCheck, C::mnuFindInClip, C::mnuReplace},
      enabled);
  // The HTML view also needs the browser to be available.
  s_.commands.SetEnabled({C::mnuViewHTML, C::popViewHTML}, enabled && s_.state.browser_available);
}

// On the notes or web tab, all clip controls are hidden. chosen_by_user is true only from the
// tab-change handler, and only then is the clip read again.
void ClipViewer::tc1Change(bool chosen_by_user) {
  if (CommentsShowing() || WebShowing()) {
    ImageView->hide();
    EditView->hide();
    EditBar->hide();
    PartialNote->hide();
    s_.commands[Command::tbReformat].setEnabled(false);
    if (CommentsShowing()) s_.commands.SetEnabled({Command::tbFont, Command::mnuFont}, false);
    return;
  }
  const bool picture = shown_clip_id_ != 0 && IsPictureType(shown_type_);
  // No clip shown leaves an empty editor behind when the clip tab returns.
  if (shown_clip_id_ == 0) EditView->clear();
  ImageView->setVisible(picture);
  EditView->setVisible(!picture);
  EditBar->setVisible(!picture);
  PartialNote->setVisible(!picture && shown_in_part_);
  // Font and reformat stay off for pictures and for text shown in part.
  s_.commands.SetEnabled({Command::tbFont, Command::mnuFont, Command::tbReformat},
                         !picture && !shown_in_part_);
  if (chosen_by_user) ShowSelectedClip();
}

void ClipViewer::ToggleClipComments1Click() {
  SelectTab(s_.tabs.currentIndex() == kClipTab ? kCommentsTab : kClipTab);
  tc1Change();
}

void ClipViewer::mnuViewHTMLClick() {
  const QString comments = memoComments->toPlainText();
  // If the notes mention "HTML" anywhere, in any case, the notes are shown as the page; otherwise
  // the clip's plain text is.
  const bool html = !comments.isEmpty() && comments.contains("HTML", Qt::CaseInsensitive);
  emit ShowHtmlRequested(html ? comments : EditView->toPlainText());
}

// Writes the editor's document back only when it holds the whole shown clip and the user changed
// it; every path clears editor_has_focus.
void ClipViewer::EditViewExit() {
  // After the close the connections are gone; nothing can be written.
  if (ImageShowing() || !s_.session.store) return;
  // The pointing hand would otherwise stay after the focus has moved away.
  if (!EditView->link_under_mouse().isEmpty()) EditView->ClearLinkPointer();
  MainState& state = s_.state;
  if (shown_clip_id_ == 0 || !editor_holds_clip_) {
    state.editor_has_focus = false;
    return;
  }
  // A clip the user only looked at keeps its payload as it came: our writer
  // would turn a word processor's rich text (pictures and all) into its own.
  QTextDocument& document = *EditView->document();
  if (!document.isModified()) {
    state.editor_has_focus = false;
    return;
  }
  // The rewrite returns the type the payload is stored as, which can differ from the old one;
  // listeners hear of it through ClipTypeChanged.
  const QString new_type = RewriteClipPayload(*s_.session.store, shown_clip_id_, document,
                                              EditCache::Mode::kRich, shown_type_);
  document.setModified(false);
  if (new_type != shown_type_) {
    shown_type_ = new_type;
    emit ClipTypeChanged(shown_clip_id_, new_type);
  }
  state.editor_has_focus = false;
}

// Writes the notes back only for a shown clip in a writable store, and only if they changed.
void ClipViewer::memoCommentsExit() {
  if (shown_clip_id_ == 0 || !s_.session.store || StoreReadOnly()) return;
  if (!memoComments->document()->isModified()) return;
  SetClipNotes(*s_.session.store, shown_clip_id_, WithCrLf(memoComments->toPlainText()));
  memoComments->document()->setModified(false);
}

void ClipViewer::WriteBack() {
  EditViewExit();
  memoCommentsExit();
}

// A focus-out to a popup menu is skipped, as in ClipEditor; the event always goes on to the base
// filter and is never consumed.
bool ClipViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memoComments && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    RunGuarded([this] { memoCommentsExit(); });
  }
  return QObject::eventFilter(watched, event);
}

void ClipViewer::ShowClipTabAndFocusEditor() {
  SelectTab(kClipTab);
  tc1Change();
  // The editor stays hidden for a picture, so the focus is not moved then.
  if (EditView->isVisible()) EditView->setFocus();
}

void ClipViewer::mnuUndoClick() { EditView->undo(); }

// The editor comes first, then the notes; with neither visible, nothing is pasted.
void ClipViewer::Paste() {
  if (EditView->isVisible()) {
    EditView->paste();
  } else if (memoComments->isVisible()) {
    memoComments->paste();
  }
}

// Copy and Cut follow the editor's selection only while the editor has the focus.
void ClipViewer::FollowCopyState() {
  if (!s_.state.editor_has_focus) return;
  s_.commands.SetEnabled({Command::mnuCopy, Command::mnuCut},
                         EditView->textCursor().hasSelection());
}

// The command's check state is stored as "1" or "0" in the settings, and in the store when one is
// open.
void ClipViewer::mnuWordWrapClick() {
  const bool on = s_.commands.IsChecked(Command::mnuWordWrap);
  Settings& settings = s_.session.settings;
  settings.WordWrap = on ? "1" : "0";
  if (s_.session.store) s_.session.store->SetSetting("WordWrap", settings.WordWrap);
  ApplyWordWrap(on);
}

void ClipViewer::ApplyWordWrap(bool on) {
  s_.commands.SetChecked(Command::mnuWordWrap, on);
  EditView->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  // The vertical bar is always shown; the horizontal one only when lines are not wrapped.
  EditView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  EditView->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

// The chosen font is merged into the current character format, so it applies to the selection or
// the typing position; the clip tab is then brought back with the editor focused.
void ClipViewer::mnuFontClick() {
  if (!EditView->isVisible()) return;
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, EditView->currentCharFormat().font(), &s_.window);
  if (ok) {
    QTextCharFormat format;
    format.setFont(font);
    EditView->mergeCurrentCharFormat(format);
  }
  ShowClipTabAndFocusEditor();
}

// Applies word wrap, the image scale mode and the notes font from the session settings.
void ClipViewer::ApplySettings() {
  const Settings& settings = s_.session.settings;
  ApplyWordWrap(settings.WordWrapOn());
  ImageView->SetMode(ImageScaleModeOf(settings.ImageScale));
  memoComments->setFont(QFont(settings.CommentFont, settings.CommentSize));
}

// After a size change, the picture is rescaled and the editor's viewport is repainted.
void ClipViewer::RePosition() {
  ImageView->ScaleImageToView();
  EditView->viewport()->update();
}

}  // namespace scrapwell
