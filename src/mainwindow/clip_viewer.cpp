/*
 * Shows the clip chosen in the main window's list, either in a rich-text editor or a picture view,
 * with the clip's notes on a second tab, and writes edited text and notes back to the store. The
 * constructor places the widgets in the main window's tab pages, builds the viewer pop-up and
 * connects commands by object name through Action(), which looks in the pop-up first and then in
 * the main window. ShowClip sets shown_clip_id_, shown_type_ and editor_holds_clip_, and
 * EditViewExit and memoCommentsExit read them to decide whether to write and to which clip. On top
 * of that come a reformat with a file-backed undo, case changes, find and replace, word wrap,
 * font, a full-pane toggle and spell checking with a checker opened on first use.
 */
#include "mainwindow/clip_viewer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QFontDialog>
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
#include "mainwindow/clip_editor.h"
#include "mainwindow/clip_list.h"
#include "mainwindow/edit_bar.h"
#include "mainwindow/find_replace_dialog.h"
#include "mainwindow/image_view.h"
#include "mainwindow/live_spelling.h"
#include "mainwindow/spell_check_dialog.h"
#include "mainwindow/tfrm_main.h"
#include "mainwindow/theme_icon.h"
#include "picture/image_cache.h"
#include "richtext/edit_cache.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "richtext/spell_checker.h"
#include "richtext/text_payload.h"
#include "richtext/text_transforms.h"
#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {
namespace {

// Page indexes in tc1: page 0 holds the clip views, page 1 the notes.
constexpr int kClipTab = 0;
constexpr int kCommentsTab = 1;
// The handle width set back on both splitters when full-pane view ends.
constexpr int kSplitterHandle = 3;
constexpr char kEndOfDocument[] = "End of document reached.";
constexpr char kSpellCheckDone[] = "The spelling check is complete.";

bool IsPictureType(const QString& type) {
  return type == QLatin1String(kClipTypeBitmap) || type == QLatin1String(kClipTypeMetafile);
}

QString ClipType(const ClipStore& store, qint64 clip_id) {
  SqlQuery query = store.Query("SELECT TYPE FROM CLIPDATA WHERE ROWID=?", {clip_id});
  // The type is trimmed before it is compared. A missing row gives an empty type, which
  // IsPictureType treats as text.
  return query.Next() ? query.Text(0).trimmed() : QString();
}

QString ClipNotes(const ClipStore& store, qint64 clip_id) {
  SqlQuery query = store.Query("SELECT NOTES FROM CLIPDATA WHERE ROWID=?", {clip_id});
  return query.Next() ? query.Text(0) : QString();
}

}  // namespace

ClipViewer::ClipViewer(TfrmMain& main) : main_(main) {
  setObjectName("ClipViewer");
  // The dialog step is held as a function so it can be replaced. The "done" message shows only
  // when the dialog is accepted.
  run_spell_dialog_ = [this](SpellCheckSession& session) {
    SpellCheckDialog dialog(session, &main_);
    if (dialog.exec() == QDialog::Accepted) main_.ShowMessage(kSpellCheckDone);
  };
  BuildControls();
  BuildViewerPopup();
  ConnectCommands();
  ApplyWordWrap(true);
}

// live_spelling_ is a raw pointer that this class deletes here, in set_spell_checker and in
// ApplyLiveSpelling.
ClipViewer::~ClipViewer() { delete live_spelling_; }

void ClipViewer::BuildControls() {
  QWidget* clip_page = main_.tc1->widget(kClipTab);
  EditView = new ClipEditor(clip_page);
  EditBar = new EditToolBar(EditView, clip_page);
  // The edit bar may move focus to the editor at any time except during the window's first
  // activation.
  EditBar->set_may_focus_editor([this] { return !main_.state().first_activation; });
  ImageView = new ImageScrollView(clip_page);
  ImageView->hide();
  auto* clip_layout = new QVBoxLayout(clip_page);
  clip_layout->setContentsMargins(0, 0, 0, 0);
  clip_layout->setSpacing(0);
  clip_layout->addWidget(EditBar);
  clip_layout->addWidget(EditView, 1);
  // Both views share the page with stretch 1. Only one is visible at a time, and ShowClip and
  // tc1Change switch them.
  clip_layout->addWidget(ImageView, 1);

  QWidget* comments_page = main_.tc1->widget(kCommentsTab);
  memoComments = new QPlainTextEdit(comments_page);
  memoComments->setObjectName("memoComments");
  // The filter saves the notes when the memo loses focus (see eventFilter).
  memoComments->installEventFilter(this);
  auto* comments_layout = new QVBoxLayout(comments_page);
  comments_layout->setContentsMargins(0, 0, 0, 0);
  comments_layout->addWidget(memoComments);

  FindDialog1 = new FindReplaceDialog(false, &main_);
  ReplaceDialog1 = new FindReplaceDialog(true, &main_);

  for (QWidget* control : {static_cast<QWidget*>(EditView), static_cast<QWidget*>(ImageView)}) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, [this, control](const QPoint& at) {
      // Both views open the same main-window pop-up at the clicked point.
      main_.ViewerPop->popup(control->mapToGlobal(at));
    });
  }
}

void ClipViewer::BuildViewerPopup() {
  struct Item {
    const char* name;
    const char* caption;
    const char* shortcut;
    const char* icon;
  };
  QMenu* popup = main_.ViewerPop;
  const auto add = [&](QMenu* menu, const Item& item) {
    QAction* action = menu->addAction(item.caption);
    action->setObjectName(item.name);
    // An empty shortcut or icon string means none, so only the first character is tested.
    if (*item.shortcut) action->setShortcut(QKeySequence(item.shortcut));
    // The shortcut is a reminder; the main menu's items with the same keys
    // run while the pop-up is closed.
    action->setShortcutContext(Qt::WidgetShortcut);
    if (*item.icon) action->setIcon(ThemeIcon(item.icon));
    return action;
  };
  add(popup, {"popCopy", "&Copy", "Ctrl+C", "edit-copy"});
  add(popup, {"popPaste", "&Paste", "Ctrl+V", "edit-paste"});
  add(popup, {"Undo1", "&Undo", "Ctrl+Z", "edit-undo"});
  popup->addSeparator();
  add(popup, {"Format1", "&Reformat", "", "format-justify-fill"});
  // The Change Case item gets a submenu whose entries end in "2". ConnectCommands binds both the
  // "1" and "2" names, so the main menu and the pop-up run the same ChangeCase.
  QAction* change_case = add(popup, {"popChangeCase", "Change Ca&se...", "", ""});
  auto* case_menu = new QMenu(change_case->text(), popup);
  case_menu->setObjectName("popChangeCaseMenu");
  change_case->setMenu(case_menu);
  add(case_menu, {"UpperCase2", "&Upper Case", "", ""});
  add(case_menu, {"LowerCase2", "&Lower Case", "", ""});
  add(case_menu, {"MixedCase2", "&Mixed Case", "", ""});
  add(case_menu, {"ToggleCase2", "&Toggle Case", "", ""});
  QAction* word_wrap = add(popup, {"mnuWordWrap", "&Word Wrap", "", ""});
  word_wrap->setCheckable(true);
  word_wrap->setChecked(true);
  popup->addSeparator();
  add(popup, {"popSaveAs", "Save &As...", "", "document-save-as"});
  add(popup, {"popViewHTML", "View as &HTML", "", ""})->setEnabled(false);
}

QAction* ClipViewer::Action(const QString& name) const {
  // A name found in the pop-up wins over the same name in the main window.
  if (QAction* own = main_.ViewerPop->findChild<QAction*>(name)) return own;
  return main_.Action(name);
}

void ClipViewer::ConnectCommands() {
  connect(main_.tc1, &QTabWidget::currentChanged, this, [this] {
    // SelectTab sets selecting_tab_, so a tab change made in code does not run tc1Change(true),
    // which would reload the selected clip.
    if (!selecting_tab_) tc1Change(true);
  });
  connect(EditView, &ClipEditor::FocusEntered, this, [this] {
    main_.state().editor_has_focus = true;
    FollowCopyState();
  });
  connect(EditView, &ClipEditor::FocusLeft, this, &ClipViewer::EditViewExit);
  connect(EditView, &QTextEdit::selectionChanged, this, &ClipViewer::FollowCopyState);
  // Any change in the editor makes the reformat undo stale; the reformat
  // sets its flag only after its own change.
  connect(EditView->document(), &QTextDocument::undoCommandAdded, this,
          [this] { reformat_undo_available_ = false; });
  // The clip list opens addresses the way the user chose in the options.
  set_link_opener([this](const QString& address) { main_.clip_list().LaunchURL(address); });

  const auto on = [this](const QString& name, auto slot) {
    // Connects only when an action of that name is found. The slot may be a member pointer or a
    // lambda.
    if (QAction* action = Action(name)) connect(action, &QAction::triggered, this, slot);
  };
  for (const char* name : {"Format1", "ReformatClip1", "tbReformat"}) {
    on(name, &ClipViewer::Format1Click);
  }
  const std::pair<const char*, CaseChange> cases[] = {{"UpperCase", CaseChange::kUpper},
                                                      {"LowerCase", CaseChange::kLower},
                                                      {"MixedCase", CaseChange::kMixed},
                                                      {"ToggleCase", CaseChange::kToggle}};
  for (const auto& [name, change] : cases) {
    for (const char* suffix : {"1", "2"}) {
      // For example "UpperCase1" and "UpperCase2" both call ChangeCase(kUpper).
      on(QString(name) + suffix, [this, change] { ChangeCase(change); });
    }
  }
  on("mnuFindInClip", &ClipViewer::mnuFindInClipClick);
  on("mnuReplace", &ClipViewer::mnuReplaceClick);
  on("mnuUndo", &ClipViewer::mnuUndoClick);
  on("Undo1", &ClipViewer::Undo1Click);
  on("mnuPaste", &ClipViewer::Paste);
  on("popPaste", &ClipViewer::Paste);
  on("popCopy", [this] {
    if (CommentsShowing()) {
      memoComments->copy();
    } else if (ImageShowing()) {
      QApplication::clipboard()->setImage(ImageView->picture());
    } else {
      EditView->copy();
    }
  });
  // Save As and View as HTML in the pop-up only forward to the main window's own actions.
  on("popSaveAs", [this] { Action("SaveAs1")->trigger(); });
  on("popViewHTML", [this] { Action("mnuViewHTML")->trigger(); });
  on("mnuWordWrap", &ClipViewer::mnuWordWrapClick);
  on("mnuFont", &ClipViewer::mnuFontClick);
  on("tbFont", &ClipViewer::mnuFontClick);
  on("ToggleClipComments1", &ClipViewer::ToggleClipComments1Click);
  on("FullPaneView1", &ClipViewer::FullPane);
  on("SpellcheckClip1", &ClipViewer::tbSpellClick);
  on("tbSpellCheck", &ClipViewer::tbSpellClick);
  on("Save1", &ClipViewer::EditViewExit);

  connect(EditBar->SaveButton, &QAction::triggered, this, &ClipViewer::EditViewExit);
  connect(EditBar->PrintButton, &QAction::triggered, this, [this] { Action("Print1")->trigger(); });
  connect(EditBar->FontButton, &QAction::triggered, this, &ClipViewer::mnuFontClick);
  connect(EditBar->FullViewButton, &QAction::triggered, this, &ClipViewer::FullPane);

  connect(FindDialog1, &FindReplaceDialog::Find, this,
          [this] { FindNext(FindDialog1->FindText(), FindDialog1->Options()); });
  connect(ReplaceDialog1, &FindReplaceDialog::Find, this,
          [this] { FindNext(ReplaceDialog1->FindText(), ReplaceDialog1->Options()); });
  connect(ReplaceDialog1, &FindReplaceDialog::Replace, this, [this] {
    ReplaceNext(ReplaceDialog1->FindText(), ReplaceDialog1->ReplaceText(),
                ReplaceDialog1->Options());
  });
  connect(ReplaceDialog1, &FindReplaceDialog::ReplaceAll, this, [this] {
    ReplaceAll(ReplaceDialog1->FindText(), ReplaceDialog1->ReplaceText(),
               ReplaceDialog1->Options());
  });
  connect(ReplaceDialog1, &FindReplaceDialog::Closed, this,
          [this] { replace_dialog_open_ = false; });
}

void ClipViewer::set_link_opener(std::function<void(const QString&)> open) {
  EditView->set_link_opener(std::move(open));
}

bool ClipViewer::ImageShowing() const { return !ImageView->isHidden(); }

bool ClipViewer::CommentsShowing() const { return main_.tc1->currentIndex() == kCommentsTab; }

void ClipViewer::SelectTab(int index) {
  selecting_tab_ = true;
  main_.tc1->setCurrentIndex(index);
  selecting_tab_ = false;
}

void ClipViewer::ShowSelectedClip() { ShowClip(main_.SelectedClipId()); }

void ClipViewer::ShowClip(qint64 clip_id) {
  // With no clip, a drag in progress or no store, the shown state is cleared so neither exit
  // handler writes. The editor's content is left as it was.
  if (clip_id == 0 || main_.state().clip_dragging || !main_.store()) {
    Action("mnuProp")->setEnabled(false);
    // The editor no longer stands for a clip: nothing is written back.
    shown_clip_id_ = 0;
    editor_holds_clip_ = false;
    return;
  }
  ClipStore& store = *main_.store();
  const QString type = ClipType(store, clip_id);
  const QByteArray payload = store.LoadClipPayload(clip_id);
  shown_clip_id_ = clip_id;
  shown_type_ = type;
  if (!IsPictureType(type)) {
    // The views are swapped only when the clip tab is showing; on the notes tab, tc1Change keeps
    // both hidden.
    if (!CommentsShowing()) {
      ImageView->hide();
      EditView->show();
    }
    LoadEditor(payload);
    editor_holds_clip_ = true;
    // EditViewExit compares the editor's text with the cache's to skip writing an unchanged clip.
    main_.edit_cache().Clear();
  } else {
    editor_holds_clip_ = false;
    // A payload that is not a picture leaves the view as it was.
    ImageCache picture;
    if (picture.LoadPayload(payload, type)) ImageView->SetPicture(picture.image());
    if (!CommentsShowing()) {
      ImageView->show();
      EditView->hide();
    }
    ImageView->ScaleImageToView();
  }
  // The clip tab is selected without reloading, then tc1Change(false) sets which view is visible.
  SelectTab(kClipTab);
  tc1Change();
  EnableTextCommands(!ImageShowing());
  memoComments->clear();
  // Notes are stored with CRLF line ends and shown with LF. memoCommentsExit turns them back with
  // WithCrLf.
  memoComments->setPlainText(ClipNotes(store, clip_id).replace("\r\n", "\n"));
  Action("mnuProp")->setEnabled(true);
}

// One bulk update: no repaint and no undo step while the content is
// replaced; the previous clip's edits cannot be undone into this one.
void ClipViewer::LoadEditor(const QByteArray& payload) {
  QTextDocument* document = EditView->document();
  EditView->setUpdatesEnabled(false);
  document->setUndoRedoEnabled(false);
  document->clear();
  // The payload is read as RTF first; when that fails it is decoded as plain text.
  if (!ReadRtf(payload, *document)) document->setPlainText(DecodeTextPayload(payload));
  document->setUndoRedoEnabled(true);
  EditView->moveCursor(QTextCursor::Start);
  EditView->setUpdatesEnabled(true);
  // A freshly loaded clip has no reformat to undo.
  reformat_undo_available_ = false;
}

void ClipViewer::EnableTextCommands(bool enabled) {
  for (const char* name :
       {"Format1", "mnuChangeCase", "popChangeCase", "ReformatClip1", "Undo1", "mnuPaste",
        "popPaste", "SpellcheckClip1", "tbSpellCheck", "mnuFindInClip", "mnuReplace"}) {
    Action(name)->setEnabled(enabled);
  }
  // View as HTML needs both a text clip and a browser.
  const bool html = enabled && main_.state().browser_available;
  Action("mnuViewHTML")->setEnabled(html);
  Action("popViewHTML")->setEnabled(html);
}

void ClipViewer::tc1Change(bool chosen_by_user) {
  const bool comments = CommentsShowing();
  if (comments) {
    ImageView->hide();
    EditView->hide();
    EditBar->hide();
    Action("tbFont")->setEnabled(false);
    Action("mnuFont")->setEnabled(false);
    Action("tbReformat")->setEnabled(false);
    return;
  }
  // A picture is shown only for a shown clip. With no clip, the editor is cleared and shown
  // instead.
  const bool picture = shown_clip_id_ != 0 && IsPictureType(shown_type_);
  if (shown_clip_id_ == 0) EditView->clear();
  ImageView->setVisible(picture);
  EditView->setVisible(!picture);
  EditBar->setVisible(!picture);
  Action("tbFont")->setEnabled(!picture);
  Action("mnuFont")->setEnabled(!picture);
  Action("tbReformat")->setEnabled(!picture);
  // Only a tab chosen by the user reloads the selected clip, for example on coming back from the
  // notes.
  if (chosen_by_user) ShowSelectedClip();
}

void ClipViewer::ToggleClipComments1Click() {
  SelectTab(main_.tc1->currentIndex() == kClipTab ? kCommentsTab : kClipTab);
  tc1Change();
}

void ClipViewer::EditViewExit() {
  // After the close the connections are gone; nothing can be written.
  if (ImageShowing() || !main_.store()) return;
  if (!EditView->link_under_mouse().isEmpty()) EditView->ClearLinkPointer();
  MainState& state = main_.state();
  // The editor holds no clip, for example after a picture or with nothing selected, so only the
  // focus flag is dropped.
  if (shown_clip_id_ == 0 || !editor_holds_clip_) {
    state.editor_has_focus = false;
    return;
  }
  const QTextDocument& document = *EditView->document();
  const QString text = DocumentPlainText(document);
  // Non-empty text equal to the cache's is not rewritten; empty text is always written.
  if (!text.isEmpty() && text == main_.edit_cache().PlainText()) {
    state.editor_has_focus = false;
    return;
  }
  const QString new_type = RewriteClipPayload(*main_.store(), shown_clip_id_, document,
                                              EditCache::Mode::kRich, shown_type_);
  // The rewrite may store the clip under another type. The signal lets listeners update that
  // clip's row.
  if (new_type != shown_type_) {
    shown_type_ = new_type;
    emit ClipTypeChanged(shown_clip_id_, new_type);
  }
  state.editor_has_focus = false;
}

void ClipViewer::memoCommentsExit() {
  if (shown_clip_id_ == 0 || !main_.store()) return;
  SetClipNotes(*main_.store(), shown_clip_id_, WithCrLf(memoComments->toPlainText()));
}

bool ClipViewer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == memoComments && event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    memoCommentsExit();
  }
  return QObject::eventFilter(watched, event);
}

void ClipViewer::ShowClipTabAndFocusEditor() {
  SelectTab(kClipTab);
  tc1Change();
  if (EditView->isVisible()) EditView->setFocus();
}

QString ClipViewer::DataFile(const char* name) const {
  return QDir(main_.state().data_folder).filePath(QString::fromLatin1(name));
}

void ClipViewer::Format1Click() {
  // The document is saved as RTF to a file in the data folder before the reformat; Undo1Click
  // reads it back.
  QFile backup(DataFile(kReformatUndoFile));
  if (backup.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    backup.write(WriteRtf(*EditView->document()));
  }
  backup.close();
  ShowClipTabAndFocusEditor();
  QTextDocument* document = EditView->document();
  const QList<qsizetype> deletions = ReformatDeletions(document->toPlainText());
  QTextCursor cursor(document);
  cursor.beginEditBlock();
  // Deletions run from the last position back so the earlier positions stay valid. With {3, 7}, 7
  // goes first; deleting 3 first would move the 7th character to 6.
  for (auto it = deletions.crbegin(); it != deletions.crend(); ++it) {
    cursor.setPosition(int(*it));
    cursor.deleteChar();
  }
  // The edit block adds one undo command, whose signal clears reformat_undo_available_ before it
  // is set below.
  cursor.endEditBlock();
  // Without a backup there is nothing to go back to.
  reformat_undo_available_ = backup.error() == QFileDevice::NoError && backup.exists();
}

void ClipViewer::Undo1Click() {
  if (!reformat_undo_available_) {
    // With no reformat backup this is an ordinary undo.
    EditView->undo();
    return;
  }
  QFile backup(DataFile(kReformatUndoFile));
  if (backup.open(QIODevice::ReadOnly)) {
    const QByteArray rtf = backup.readAll();
    backup.close();
    QTextCursor cursor(EditView->document());
    cursor.beginEditBlock();
    ReadRtf(rtf, *EditView->document());
    cursor.endEditBlock();
    // The backup is removed after it is read back, so a reformat can be undone only once.
    backup.remove();
  }
  reformat_undo_available_ = false;
}

void ClipViewer::mnuUndoClick() { EditView->undo(); }

void ClipViewer::ChangeCase(CaseChange change) {
  ShowClipTabAndFocusEditor();
  const auto transform = [change](const QString& text) {
    switch (change) {
      case CaseChange::kUpper:
        return UpperCaseAscii(text);
      case CaseChange::kLower:
        return LowerCaseAscii(text);
      case CaseChange::kMixed:
        return MixedCaseAscii(text);
      case CaseChange::kToggle:
        return ToggleCaseAscii(text);
    }
    return text;
  };
  QTextCursor cursor = EditView->textCursor();
  if (cursor.hasSelection()) {
    // The start is kept because insertText leaves the cursor collapsed at the end of the new text.
    const int start = cursor.selectionStart();
    cursor.insertText(transform(cursor.selectedText()));
    // The changed text stays selected, ready for the next change.
    const int end = cursor.position();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    EditView->setTextCursor(cursor);
  } else {
    const QString text = transform(EditView->document()->toPlainText());
    cursor.select(QTextCursor::Document);
    // With no selection the whole document is replaced by the changed plain text in a default
    // character format.
    cursor.insertText(text, QTextCharFormat());
  }
}

void ClipViewer::mnuFindInClipClick() {
  FindDialog1->move(main_.x() + 15, main_.y() + 90);
  FindDialog1->show();
  FindDialog1->raise();
}

void ClipViewer::mnuReplaceClick() {
  ReplaceDialog1->SetFindText(EditView->textCursor().selectedText());
  ReplaceDialog1->move(main_.x() + 15, main_.y() + 90);
  ReplaceDialog1->show();
  ReplaceDialog1->raise();
  replace_dialog_open_ = true;
}

bool ClipViewer::FindNext(const QString& text, QTextDocument::FindFlags options) {
  QTextCursor from = EditView->textCursor();
  // Starting one character into the current match finds the next one.
  if (from.hasSelection()) from.setPosition(from.selectionStart() + 1);
  const QTextCursor found =
      text.isEmpty() ? QTextCursor() : EditView->document()->find(text, from, options);
  if (found.isNull()) {
    main_.ShowMessage(kEndOfDocument);
    // When nothing is found the cursor moves to the start, so the next Find begins from the top.
    QTextCursor top = EditView->textCursor();
    top.movePosition(QTextCursor::Start);
    EditView->setTextCursor(top);
    return false;
  }
  EditView->setTextCursor(found);
  ShowClipTabAndFocusEditor();
  EditView->ensureCursorVisible();
  return true;
}

bool ClipViewer::ReplaceNext(const QString& text, const QString& replacement,
                             QTextDocument::FindFlags options) {
  QTextCursor selection = EditView->textCursor();
  if (selection.hasSelection()) {
    // The selection, normally the last match found, is replaced before searching for the next one.
    selection.insertText(replacement);
    EditView->setTextCursor(selection);
  }
  return FindNext(text, options);
}

void ClipViewer::ReplaceAll(const QString& text, const QString& replacement,
                            QTextDocument::FindFlags options) {
  // Closing the replace dialog between rounds stops the run.
  const bool from_dialog = replace_dialog_open_;
  while (ReplaceNext(text, replacement, options)) {
    // processEvents keeps the dialog working between rounds and lets its Closed signal clear
    // replace_dialog_open_. The loop ends when FindNext finds nothing.
    QApplication::processEvents();
    if (from_dialog && !replace_dialog_open_) break;
  }
}

void ClipViewer::Paste() {
  if (EditView->isVisible()) {
    EditView->paste();
  } else if (memoComments->isVisible()) {
    memoComments->paste();
  }
}

void ClipViewer::FollowCopyState() {
  // Copy and Cut follow the editor's selection only while the editor has focus.
  if (!main_.state().editor_has_focus) return;
  const bool selected = EditView->textCursor().hasSelection();
  Action("mnuCopy")->setEnabled(selected);
  Action("mnuCut")->setEnabled(selected);
}

void ClipViewer::mnuWordWrapClick() {
  QAction* item = Action("mnuWordWrap");
  Settings& settings = main_.settings();
  // The choice is stored as "1" or "0" in the settings and in the store, then applied.
  settings.WordWrap = item->isChecked() ? "1" : "0";
  main_.store()->SetSetting("WordWrap", settings.WordWrap);
  ApplyWordWrap(item->isChecked());
}

void ClipViewer::ApplyWordWrap(bool on) {
  Action("mnuWordWrap")->setChecked(on);
  EditView->setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  // The vertical bar is always shown; the horizontal one only when lines do not wrap.
  EditView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  EditView->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void ClipViewer::mnuFontClick() {
  if (!EditView->isVisible()) return;
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, EditView->currentCharFormat().font(), &main_);
  if (ok) {
    QTextCharFormat format;
    format.setFont(font);
    // The merge applies the font to the selection, or to text typed at the cursor.
    EditView->mergeCurrentCharFormat(format);
  }
  ShowClipTabAndFocusEditor();
}

void ClipViewer::FullPane() {
  MainState& state = main_.state();
  main_.setUpdatesEnabled(false);
  if (!state.full_pane_view) {
    // The sizes are remembered before the panes are hidden. On return, the second pane gets the
    // rest, at least 1 pixel: with a width of 800 and a tree of 200, the sizes are {200, 600}.
    remembered_tree_width_ = main_.Splitter1->sizes().value(0);
    remembered_list_height_ = main_.HSplit->sizes().value(0);
    main_.etCategories->hide();
    main_.lstDetails->hide();
  } else {
    main_.etCategories->show();
    main_.lstDetails->show();
    main_.Splitter1->setHandleWidth(kSplitterHandle);
    main_.HSplit->setHandleWidth(kSplitterHandle);
    main_.Splitter1->setSizes(
        {remembered_tree_width_, qMax(1, main_.Splitter1->width() - remembered_tree_width_)});
    main_.HSplit->setSizes(
        {remembered_list_height_, qMax(1, main_.HSplit->height() - remembered_list_height_)});
  }
  // Updates are off during the switch to avoid flicker, and the flag flips only after the layout
  // changes.
  state.full_pane_view = !state.full_pane_view;
  Action("FullPaneView1")->setChecked(state.full_pane_view);
  main_.setUpdatesEnabled(true);
}

SpellChecker* ClipViewer::spell_checker() {
  // The checker is opened once. A failure is remembered, so there is no retry until
  // set_spell_checker.
  if (!spell_checker_ && !spell_checker_failed_) {
    spell_checker_ = HunspellChecker::Open(kEnUsAffPath, kEnUsDicPath, DataFile(kPersonalWordList));
    spell_checker_failed_ = !spell_checker_;
  }
  return spell_checker_.get();
}

void ClipViewer::set_spell_checker(std::unique_ptr<SpellChecker> checker) {
  // The live speller built on the old checker is deleted before that checker is replaced.
  delete live_spelling_;
  live_spelling_ = nullptr;
  spell_checker_ = std::move(checker);
  spell_checker_failed_ = false;
  ApplyLiveSpelling();
}

void ClipViewer::tbSpellClick() {
  SpellChecker* checker = spell_checker();
  if (!checker) {
    main_.ShowMessage(QString("The spelling dictionary %1 could not be read.").arg(kEnUsDicPath));
    return;
  }
  SpellCheckSession session(*EditView, *checker);
  // When the session finds no misspelling, the check is reported done without opening the dialog.
  if (!session.Next()) {
    main_.ShowMessage(kSpellCheckDone);
    return;
  }
  run_spell_dialog_(session);
}

void ClipViewer::ApplyLiveSpelling() {
  // Live spelling off removes it. On, it is created once, and only when a checker opens.
  if (!main_.settings().LiveSpellingOn()) {
    delete live_spelling_;
    live_spelling_ = nullptr;
    return;
  }
  if (live_spelling_) return;
  if (SpellChecker* checker = spell_checker()) {
    live_spelling_ = new LiveSpelling(*EditView, *checker);
  }
}

void ClipViewer::ApplySettings() {
  const Settings& settings = main_.settings();
  ApplyWordWrap(settings.WordWrapOn());
  ImageView->SetMode(ImageScaleModeOf(settings.ImageScale));
  memoComments->setFont(QFont(settings.CommentFont, settings.CommentSize));
  ApplyLiveSpelling();
}

void ClipViewer::RePosition() {
  // Rescales the picture to the view's new size and repaints the editor.
  ImageView->ScaleImageToView();
  EditView->viewport()->update();
}

}  // namespace scrapwell
