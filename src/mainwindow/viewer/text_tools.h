#pragma once

#include <QObject>
#include <QString>
#include <QTextDocument>
#include <functional>

class QWidget;

namespace scrapwell {

class ClipEditor;
class CommandSet;
class FindReplaceDialog;

// The reformat undo file in the data folder.
inline constexpr char kReformatUndoFile[] = "bak.tmp";

// What the text tools work with; everything outlives them.
struct TextToolsServices {
  ClipEditor& editor;
  const CommandSet& commands;
  // Owner of the find and replace dialogs, which open beside it.
  QWidget& window;
  // Folder of the reformat undo file.
  const QString& data_folder;
  std::function<void(const QString&)> show_message;
  // Brings the "Clip" tab to the front and the focus into the editor.
  std::function<void()> show_editor;
};

// The editing tools of a text clip: Reformat with its undo (the text before
// the last reformat kept in "bak.tmp"), the four case changes, and find and
// replace within the clip.
class TextTools : public QObject {
  Q_OBJECT
 public:
  explicit TextTools(TextToolsServices services, QObject* parent = nullptr);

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

  // The viewer pop-up's undo: a Reformat's undo when one is available, else
  // the editor's own.
  void Undo1Click();
  bool reformat_undo_available() const { return reformat_undo_available_; }
  // Another clip was loaded into the editor: the last reformat is not its.
  void ForgetReformatUndo() { reformat_undo_available_ = false; }

  FindReplaceDialog* FindDialog1 = nullptr;
  FindReplaceDialog* ReplaceDialog1 = nullptr;

 private:
  void ConnectCommands();
  QString UndoFilePath() const;

  TextToolsServices s_;
  bool reformat_undo_available_ = false;
  bool replace_dialog_open_ = false;
};

}  // namespace scrapwell
