#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "mainwindow/common/shown_clip.h"

namespace scrapwell {

class ClipEditor;
class ClipSelection;
class CommandSet;
struct CaptureState;
struct ClipSession;
struct MainState;

// What the clip commands work with; everything outlives them.
struct ClipEntryCommandsServices {
  ClipSession& session;
  // Append mode ("&Append Clips") decides where a new text goes.
  const CaptureState& capture_state;
  // The editor-has-focus flag and the last-shown row.
  MainState& state;
  const CommandSet& commands;
  // The selection the commands act on, and the category new clips go to.
  const ClipSelection& selection;
  // The viewer's editor: Copy and Cut of its selection, a new entry typed
  // into it.
  ClipEditor& editor;
  // What the viewer shows (Save As).
  std::function<ShownClip()> shown_clip{};
  // Writes the edits of the shown clip back to the store.
  std::function<void()> write_back_shown_clip{};
  // Brings the "Clip" tab to the front and the focus into the editor.
  std::function<void()> show_editor{};
  // The clip list's own steps: no row selected; the selected clips deleted
  // (to the Trash, or for good in it); a new clip of the shown category on
  // top, selected and shown (`inserted` false: appended to the top one).
  std::function<void()> deselect_all{};
  std::function<void()> delete_selected{};
  std::function<void(qint64 clip_id, bool inserted)> show_new_clip{};
  // An input box: the text entered, nullopt when cancelled.
  std::function<std::optional<QString>(const QString& caption, const QString& prompt,
                                       const QString& initial)>
      ask_text{};
  // The save dialog (PickSaveFile): the name to write, empty when cancelled.
  std::function<QString(const QString& caption, const QStringList& filters)> pick_save_file{};
  // Puts the stored clip on the clipboard (PutClipOnClipboard); false when
  // it is not there afterwards.
  std::function<bool(qint64 clip_id)> copy_clip{};
  // A message in the status bar.
  std::function<void(const QString& text)> status{};
  // An error box.
  std::function<void(const QString& text)> show_error{};
};

// The window's commands on whole clips: a new clip typed by hand, saving
// the shown clip to a file, copy and cut of the editor's selection or the
// selected clip, and merging the selected clips into a new clip or a file.
// Files are chosen by their extension, in any letter case: ".rtf" is rich
// text, ".jpg" a JPEG picture, anything else the clip's own form (plain
// text in UTF-8 with a closing CR LF, a picture in its own format). A file
// is written whole under another name and then renamed, so a failure leaves
// an earlier file of that name as it was, and is reported.
class ClipEntryCommands : public QObject {
  Q_OBJECT
 public:
  explicit ClipEntryCommands(ClipEntryCommandsServices services, QObject* parent = nullptr);

  // "&New (Manual Entry)": asks for a title and stores a placeholder text
  // under it in the current category (added to its newest clip in append
  // mode), then shows it in the editor with the whole text selected, so
  // that typing replaces it.
  void mnuNewClick();
  // "Save As": the picture or the editor's text as shown, to a file; with
  // the "Comments" or "Web Browser" tab in front, nothing.
  void SaveAs1Click();
  // "&Copy": the editor's selection while the editor has the focus, else
  // the selected clip.
  void mnuCopyClick();
  // "Cu&t": the editor's selection while the editor has the focus, else the
  // selected clip is put on the clipboard and the selected clips deleted
  // (to the Trash, or for good in it). When the clipboard refuses the
  // clip, nothing is deleted and the status bar says so.
  void mnuCutClick();
  // "Merge to Clip" and "Merge to File": the text of the selected clips
  // (pictures left out) as a new "Merged Clip", or into a file.
  void ToNewClip1Click();
  void ToFile1Click();

 private:
  void Merge(bool to_file);
  // Stores `text` in the settings' default font as a clip of this program
  // in the current category (or appended, in append mode) and shows it.
  void AddOwnTextClip(const QString& name, const QString& text, qint64 size);
  // The merged text of the selected clips; nullopt when none is selected.
  std::optional<QString> MergedSelection();
  void SavePicture(const QString& name, const ShownClip& shown);
  void SaveEditorText(const QString& name, const ShownClip& shown);
  // Writes `bytes` to `name`; a failure is reported.
  bool WriteFile(const QString& name, const QByteArray& bytes);
  // Copy and Cut are on while they have something to act on.
  void FollowSelection();

  ClipEntryCommandsServices s_;
};

}  // namespace scrapwell
