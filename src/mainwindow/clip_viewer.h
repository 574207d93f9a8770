#pragma once

#include <QObject>
#include <QString>
#include <QTextDocument>
#include <functional>
#include <memory>

class QAction;
class QPlainTextEdit;

namespace scrapwell {

class ClipEditor;
class EditToolBar;
class FindReplaceDialog;
class ImageScrollView;
class LiveSpelling;
class SpellChecker;
class SpellCheckSession;
class TfrmMain;

// Name of the user's own spelling words, one per line, in the data folder.
inline constexpr char kPersonalWordList[] = "personal.dic";
// The reformat undo file in the data folder.
inline constexpr char kReformatUndoFile[] = "bak.tmp";

// The viewer pane of the main window, the tab control `tc1`: the "Clip" tab
// shows a text clip in the editor `EditView` under its toolbar `EditBar`, or
// a picture in `ImageView`; the "Comments" tab shows the clip's comments in
// `memoComments`. Edits and comments go back to the clip store when the
// user leaves the editor or the memo.
class ClipViewer : public QObject {
  Q_OBJECT
 public:
  explicit ClipViewer(TfrmMain& main);
  ~ClipViewer() override;

  // The clip of the selected list row (none when no row is selected).
  void ShowSelectedClip();
  // Shows the clip `clip_id` as the current clip; 0 means no clip.
  void ShowClip(qint64 clip_id);
  // Shows the controls of the tab in front. `chosen_by_user`: the user
  // clicked the tab, so the "Clip" tab shows the selected clip anew.
  void tc1Change(bool chosen_by_user = false);
  void ToggleClipComments1Click();

  void EditViewExit();
  void memoCommentsExit();

  void Format1Click();
  enum class CaseChange { kUpper, kLower, kMixed, kToggle };
  void ChangeCase(CaseChange change);

  void mnuFindInClipClick();
  void mnuReplaceClick();
  // Finds the next match from the caret; says "End of document reached."
  // and puts the caret at the top when there is none.
  bool FindNext(const QString& text, QTextDocument::FindFlags options);
  // Replaces the selection, then finds the next match.
  bool ReplaceNext(const QString& text, const QString& replacement,
                   QTextDocument::FindFlags options);
  // Replaces and finds until nothing is found or the replace dialog closes.
  void ReplaceAll(const QString& text, const QString& replacement,
                  QTextDocument::FindFlags options);

  // The Edit menu's and the toolbar's undo: the editor's own.
  void mnuUndoClick();
  // The viewer pop-up's undo: a Reformat's undo when one is available.
  void Undo1Click();
  void Paste();
  void mnuWordWrapClick();
  void mnuFontClick();
  void FullPane();
  void tbSpellClick();

  // Word wrap, picture mode, comments font and live spelling from the
  // settings.
  void ApplySettings();
  // Refits a scaled picture and repaints the editor.
  void RePosition();

  qint64 shown_clip_id() const { return shown_clip_id_; }
  const QString& shown_type() const { return shown_type_; }
  bool ImageShowing() const;
  bool CommentsShowing() const;
  bool reformat_undo_available() const { return reformat_undo_available_; }

  // The spell checker; opened on first use from the system's en_US
  // dictionary. Tests may put their own in place.
  SpellChecker* spell_checker();
  void set_spell_checker(std::unique_ptr<SpellChecker> checker);
  // Runs the interactive check once a misspelt word is selected; the modal
  // dialog in the program, replaced by tests.
  void set_spell_dialog(std::function<void(SpellCheckSession&)> run) {
    run_spell_dialog_ = std::move(run);
  }
  // How a web address in the editor is opened.
  void set_link_opener(std::function<void(const QString&)> open);

  ClipEditor* EditView = nullptr;
  EditToolBar* EditBar = nullptr;
  ImageScrollView* ImageView = nullptr;
  QPlainTextEdit* memoComments = nullptr;
  FindReplaceDialog* FindDialog1 = nullptr;
  FindReplaceDialog* ReplaceDialog1 = nullptr;

 signals:
  // An edit changed a clip's type ("Drop Files" became "Text"); the clip
  // list shows the new type and its icon.
  void ClipTypeChanged(qint64 clip_id, const QString& type);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildViewerPopup();
  void ConnectCommands();
  QAction* Action(const QString& name) const;
  void SelectTab(int index);
  void ShowClipTabAndFocusEditor();
  void LoadEditor(const QByteArray& payload);
  void EnableTextCommands(bool enabled);
  void FollowCopyState();
  void ApplyWordWrap(bool on);
  void ApplyLiveSpelling();
  QString DataFile(const char* name) const;

  TfrmMain& main_;
  qint64 shown_clip_id_ = 0;
  QString shown_type_;
  // The editor holds the text of the shown clip.
  bool editor_holds_clip_ = false;
  bool reformat_undo_available_ = false;
  bool selecting_tab_ = false;
  bool replace_dialog_open_ = false;
  // Sizes the full-pane view hides, to give back when it ends.
  int remembered_tree_width_ = 0;
  int remembered_list_height_ = 0;
  std::unique_ptr<SpellChecker> spell_checker_;
  bool spell_checker_failed_ = false;
  // Lives while live spelling is on; owned here, as it uses the checker.
  LiveSpelling* live_spelling_ = nullptr;
  std::function<void(SpellCheckSession&)> run_spell_dialog_;
};

}  // namespace scrapwell
