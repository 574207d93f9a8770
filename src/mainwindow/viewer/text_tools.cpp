/*
 * Connects the clip editor's text commands to their actions. Reformat saves the document as RTF to
 * an undo file before deleting characters, and Undo restores that file while it is still current.
 * There are also the four case changes, and find and replace through two FindReplaceDialog
 * instances. reformat_undo_available_ is set only after a readable backup exists and is cleared by
 * any later undo command added to the document, so Undo1Click falls back to the editor's own undo
 * once the text has changed again. Find, Replace and Replace All all end in FindNext.
 */
#include "mainwindow/viewer/text_tools.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextCursor>

#include "mainwindow/common/command_set.h"
#include "mainwindow/viewer/clip_editor.h"
#include "mainwindow/viewer/find_replace_dialog.h"
#include "picture/metafile.h"
#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"
#include "richtext/text_transforms.h"

namespace scrapwell {
namespace {

constexpr char kEndOfDocument[] = "End of document reached.";

QString Transformed(TextTools::CaseChange change, const QString& text) {
  switch (change) {
    case TextTools::CaseChange::kUpper:
      return UpperCaseAscii(text);
    case TextTools::CaseChange::kLower:
      return LowerCaseAscii(text);
    case TextTools::CaseChange::kMixed:
      return MixedCaseAscii(text);
    case TextTools::CaseChange::kToggle:
      return ToggleCaseAscii(text);
  }
  // Reached only for a value outside the four enumerators; the text comes back unchanged.
  return text;
}

}  // namespace

TextTools::TextTools(TextToolsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  // Both dialogs are children of the main window, which deletes them.
  FindDialog1 = new FindReplaceDialog(false, &s_.window);
  ReplaceDialog1 = new FindReplaceDialog(true, &s_.window);
  // Any change in the editor makes the reformat undo stale; the reformat
  // sets its flag only after its own change.
  auto watch_document = [this] {
    connect(s_.editor.document(), &QTextDocument::undoCommandAdded, this,
            [this] { reformat_undo_available_ = false; });
  };
  watch_document();
  // Reconnected each time the editor gets a new document, because the earlier connection watched
  // the old one.
  connect(&s_.editor, &ClipEditor::DocumentReplaced, this, watch_document);
  ConnectCommands();
}

void TextTools::ConnectCommands() {
  using C = Command;
  const CommandSet& commands = s_.commands;
  commands.OnTriggered({C::Format1, C::ReformatClip1, C::tbReformat}, this,
                       [this] { Format1Click(); });
  // The commands by value: an initializer_list held in a pair would point at
  // an array gone by the end of the declaration.
  const struct {
    Command menu, popup;
    CaseChange change;
  } cases[] = {{C::UpperCase1, C::UpperCase2, CaseChange::kUpper},
               {C::LowerCase1, C::LowerCase2, CaseChange::kLower},
               {C::MixedCase1, C::MixedCase2, CaseChange::kMixed},
               {C::ToggleCase1, C::ToggleCase2, CaseChange::kToggle}};
  // One handler serves both the menu and the pop-up command of each case change.
  for (const auto& c : cases) {
    commands.OnTriggered({c.menu, c.popup}, this,
                         [this, change = c.change] { ChangeCase(change); });
  }
  commands.OnTriggered(C::mnuFindInClip, this, [this] { mnuFindInClipClick(); });
  commands.OnTriggered(C::mnuReplace, this, [this] { mnuReplaceClick(); });
  commands.OnTriggered(C::Undo1, this, [this] { Undo1Click(); });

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
  // Closed clears the flag that ReplaceAll polls between rounds.
  connect(ReplaceDialog1, &FindReplaceDialog::Closed, this,
          [this] { replace_dialog_open_ = false; });
}

QString TextTools::UndoFilePath() const {
  return QDir(s_.data_folder).filePath(QString::fromLatin1(kReformatUndoFile));
}

void TextTools::Format1Click() {
  ClipEditor& editor = s_.editor;
  QFile backup(UndoFilePath());
  if (backup.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    // The whole document is saved with its formatting, so Undo can bring back what the reformat
    // deletes.
    backup.write(WriteRtf(*editor.document()));
  }
  backup.close();
  s_.show_editor();
  QTextDocument* document = editor.document();
  const QList<qsizetype> deletions = ReformatDeletions(document->toPlainText());
  QTextCursor cursor(document);
  // One edit block makes the reformat a single undo step. Its undoCommandAdded clears the flag
  // before the line below sets it.
  cursor.beginEditBlock();
  // The list is walked from its end. For ascending positions such as 3 and 10, deleting 10 first
  // leaves 3 where it was, whereas deleting 3 first would move the 10th character to 9.
  for (auto it = deletions.crbegin(); it != deletions.crend(); ++it) {
    cursor.setPosition(int(*it));
    cursor.deleteChar();
  }
  cursor.endEditBlock();
  // Without a backup there is nothing to go back to.
  reformat_undo_available_ = backup.error() == QFileDevice::NoError && backup.exists();
}

void TextTools::Undo1Click() {
  ClipEditor& editor = s_.editor;
  // No current reformat backup: plain editor undo.
  if (!reformat_undo_available_) {
    editor.undo();
    return;
  }
  QFile backup(UndoFilePath());
  if (backup.open(QIODevice::ReadOnly)) {
    const QByteArray rtf = backup.readAll();
    backup.close();
    QTextCursor cursor(editor.document());
    // The restore happens inside one edit block, so it is a single undo step.
    cursor.beginEditBlock();
    ReadRtf(rtf, *editor.document(), nullptr, RenderMetafile);
    cursor.endEditBlock();
    // The file is removed once restored, so the same backup is never applied twice.
    backup.remove();
  }
  // Cleared even when the file could not be opened.
  reformat_undo_available_ = false;
}

void TextTools::ChangeCase(CaseChange change) {
  ClipEditor& editor = s_.editor;
  s_.show_editor();
  QTextCursor cursor = editor.textCursor();
  if (cursor.hasSelection()) {
    const int start = cursor.selectionStart();
    cursor.insertText(Transformed(change, cursor.selectedText()));
    // The changed text stays selected, ready for the next change.
    const int end = cursor.position();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
  } else {
    // With no selection, the whole plain text is changed and put back with an empty character
    // format, so the document's formatting is dropped.
    const QString text = Transformed(change, editor.document()->toPlainText());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text, QTextCharFormat());
  }
}

void TextTools::mnuFindInClipClick() {
  // The dialog opens 15 pixels right of and 90 below the window's top-left corner.
  FindDialog1->move(s_.window.x() + 15, s_.window.y() + 90);
  FindDialog1->show();
  FindDialog1->raise();
}

void TextTools::mnuReplaceClick() {
  // The current selection, if any, fills the search field.
  ReplaceDialog1->SetFindText(s_.editor.textCursor().selectedText());
  ReplaceDialog1->move(s_.window.x() + 15, s_.window.y() + 90);
  ReplaceDialog1->show();
  ReplaceDialog1->raise();
  replace_dialog_open_ = true;
}

bool TextTools::FindNext(const QString& text, QTextDocument::FindFlags options) {
  ClipEditor& editor = s_.editor;
  QTextCursor from = editor.textCursor();
  // Starting one character into the current match finds the next one.
  if (from.hasSelection()) from.setPosition(from.selectionStart() + 1);
  // Empty search text counts as not found.
  const QTextCursor found =
      text.isEmpty() ? QTextCursor() : editor.document()->find(text, from, options);
  if (found.isNull()) {
    s_.show_message(kEndOfDocument);
    // Moving the caret to the top makes the next search start from the beginning.
    QTextCursor top = editor.textCursor();
    top.movePosition(QTextCursor::Start);
    editor.setTextCursor(top);
    return false;
  }
  editor.setTextCursor(found);
  s_.show_editor();
  editor.ensureCursorVisible();
  return true;
}

bool TextTools::ReplaceNext(const QString& text, const QString& replacement,
                            QTextDocument::FindFlags options) {
  QTextCursor selection = s_.editor.textCursor();
  // With no selection yet, nothing is replaced; the call only finds.
  if (selection.hasSelection()) {
    selection.insertText(replacement);
    s_.editor.setTextCursor(selection);
  }
  return FindNext(text, options);
}

void TextTools::ReplaceAll(const QString& text, const QString& replacement,
                           QTextDocument::FindFlags options) {
  // Closing the replace dialog between rounds stops the run.
  const bool from_dialog = replace_dialog_open_;
  while (ReplaceNext(text, replacement, options)) {
    // Delivers the dialog's Closed signal between rounds and keeps the window painting during a
    // long run.
    QApplication::processEvents();
    // A run started while the dialog was not open never stops on this check.
    if (from_dialog && !replace_dialog_open_) break;
  }
}

}  // namespace scrapwell
