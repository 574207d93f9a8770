/*
 * Builds each of the main window's parts from one PartContext. Every Make function fills the
 * part's services struct from the context and from lambdas, then creates the part with the window
 * as its parent. Most lambdas capture the context by reference and look up other parts in c.parts
 * only when they run, so a part can hold a callback into a part made after it. The few parts read
 * at build time, the clip list and the viewer's editor, must already exist. Platform pointers are
 * also read inside lambdas, since they stay null until start-up. DeleteParts removes the parts in
 * reverse order.
 */
#include "mainwindow/frame/part_builders.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "capture/clipboard_capture.h"
#include "clips/clip_session.h"
#include "dialogs/tfrm_cat_props.h"
#include "dialogs/tfrm_category_name.h"
#include "dialogs/tfrm_comments.h"
#include "dialogs/tfrm_move_clip.h"
#include "dialogs/tfrm_settings.h"
#include "mail/recipient_history.h"
#include "mainwindow/browser/web_browser_tab.h"
#include "mainwindow/browser/web_history.h"
#include "mainwindow/categories/category_pane.h"
#include "mainwindow/commands/backup_commands.h"
#include "mainwindow/commands/capture_commands.h"
#include "mainwindow/commands/clip_entry_commands.h"
#include "mainwindow/commands/email_commands.h"
#include "mainwindow/commands/export_commands.h"
#include "mainwindow/commands/help_commands.h"
#include "mainwindow/commands/options_commands.h"
#include "mainwindow/commands/paste_commands.h"
#include "mainwindow/commands/print_commands.h"
#include "mainwindow/commands/rules_commands.h"
#include "mainwindow/commands/screen_capture_commands.h"
#include "mainwindow/commands/search_commands.h"
#include "mainwindow/commands/tool_switches.h"
#include "mainwindow/commands/trash_commands.h"
#include "mainwindow/commands/tray.h"
#include "mainwindow/common/frame_services.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/common/screen_position.h"
#include "mainwindow/frame/focus_paste.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/list/clip_list_view.h"
#include "mainwindow/viewer/clip_spelling.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "mainwindow/viewer/text_tools.h"
#include "paste/popup_placement.h"
#include "platform/shell.h"
#include "platform/sound.h"
#include "store/error_guard.h"

namespace scrapwell {
namespace {

// The dialogs the category pane asks through, owned by the main window.
CategoryDialogs CategoryDialogsOf(QWidget* window, const FrameServices& frame) {
  // Each dialog is asked modally with the main window as owner; the yes/no warning goes through
  // the frame's services, held by reference.
  return CategoryDialogs{
      [window](const QString& name) { return TfrmCategoryName::Ask(window, name); },
      [window](const QString& purge_option) { return TfrmCatProps::Ask(window, purge_option); },
      [&frame](const QString& question) { return frame.ask_yes_no_warning(question); },
      [window](const QString& caption, QPoint at, const QRect& work_area,
               const std::function<void(QTreeWidget&)>& fill,
               const std::function<void(const QTreeWidgetItem&)>& chosen) {
        // The picker fills its tree through fill and reports the pick through chosen;
        // TrayDialogPosition places it from the point, its frame size and the work area, and exec
        // blocks until it closes.
        TfrmMoveClip picker(window, caption, fill, chosen);
        picker.move(TrayDialogPosition(at, picker.frameGeometry().size(), work_area));
        picker.exec();
      }};
}

}  // namespace

CategoryPane* MakeCategoryPane(const PartContext& c) {
  const FrameWidgets& w = c.widgets;
  // Positional fields follow CategoryPaneServices' order; the named fields set after it are the
  // pane's links to other parts.
  CategoryPaneServices pane{
      c.session,        c.state,           c.commands, w.categories,
      w.category_popup, w.categories_menu, w.window,   c.frame.ForwardShowMessage()};
  pane.dialogs = CategoryDialogsOf(&w.window, c.frame);
  // The pane reaches the viewer and the clip list only through these lambdas, so those parts must
  // exist when the lambdas run, not when the pane is made.
  pane.write_back = [&c] { c.parts.viewer->WriteBack(); };
  pane.reset_viewer = [&c] { c.parts.viewer->ShowNoClipForNewCategory(); };
  pane.fill_clip_list = [&c] { c.parts.clip_list->FillClipList(); };
  pane.clear_clip_list = [&c] { c.parts.clip_list->Clear(); };
  pane.listed_category_id = [&c] { return c.parts.clip_list->listed_category_id(); };
  pane.move_selected_clip_to = [&c](qint64 category_id) {
    return c.parts.clip_list->MoveSelectedClipTo(category_id);
  };
  pane.status_text = c.frame.ForwardStatusText();
  pane.set_status_text = c.frame.ForwardSetStatusText();
  // The cursor position and the work area are looked up at the moment they are asked for.
  pane.pointer_position = [] { return QCursor::pos(); };
  pane.work_area = &WorkAreaAt;
  return new CategoryPane(std::move(pane), &w.window);
}

ClipList* MakeClipList(const PartContext& c) {
  const FrameWidgets& w = c.widgets;
  ClipListServices list{c.session, c.state,      c.capture_state, c.commands,
                        w.clips,   w.categories, w.clip_popup};
  list.address_openers.open_address = [&c](const QUrl& url) {
    // Does nothing while no shell has been handed over.
    if (c.platform.shell) c.platform.shell->OpenUrl(url);
  };
  list.address_openers.open_in_browser_tab = [&c](const QUrl& url, bool to_front) {
    // False when the program has no web tab, else whatever Navigate returns.
    return c.parts.web_tab && c.parts.web_tab->Navigate(url, to_front);
  };
  list.write_back_shown_clip = [&c] { c.parts.viewer->WriteBack(); };
  return new ClipList(std::move(list), &w.window);
}

ClipViewer* MakeClipViewer(const PartContext& c) {
  const FrameWidgets& w = c.widgets;
  // The selected clip id is asked of the clip list on each call.
  return new ClipViewer({c.session, c.state, c.commands, w.viewer_tabs, w.viewer_popup, w.window,
                         [&c] { return c.parts.clip_list->SelectedClipId(); }},
                        &w.window);
}

TextTools* MakeTextTools(const PartContext& c) {
  QWidget& window = c.widgets.window;
  // The viewer's editor is dereferenced now, so MakeClipViewer must have run before this.
  return new TextTools(
      {*c.parts.viewer->EditView, c.commands, window, c.session.data_folder,
       c.frame.ForwardShowMessage(), [&c] { c.parts.viewer->ShowClipTabAndFocusEditor(); }},
      &window);
}

ClipSpelling* MakeClipSpelling(const PartContext& c) {
  QWidget& window = c.widgets.window;
  // Also binds the viewer's editor at build time.
  return new ClipSpelling({*c.parts.viewer->EditView, c.commands, window, c.session.data_folder,
                           c.frame.ForwardShowMessage()},
                          &window);
}

WebBrowserTab* MakeWebBrowserTab(const PartContext& c, WebViewFactory make_view) {
  const FrameWidgets& w = c.widgets;
  return new WebBrowserTab({c.state, c.commands, w.viewer_tabs, w.viewer_popup,
                            c.session.data_folder, std::move(make_view),
                            [&c] {
                              // An empty address when no clip is selected.
                              const std::optional<ClipRow> clip = c.parts.clip_list->SelectedClip();
                              return clip ? clip->url : QString();
                            }},
                           &w.window);
}

RulesCommands* MakeRulesCommands(const PartContext& c) {
  QWidget& window = c.widgets.window;
  // The clip list is bound by reference now, so it must already be made; the write-back and the
  // category tree are reached at call time.
  return new RulesCommands(
      {c.session, c.state, c.commands, *c.parts.clip_list, [&c] { c.parts.viewer->WriteBack(); },
       window, [&c](QTreeWidget& copy) { c.parts.category_pane->CopyTreeInto(copy); },
       [&c](QTreeWidget& copy, QTreeWidgetItem* parent) -> QTreeWidgetItem* {
         // Asks with the copied tree's window as owner; an empty answer adds nothing and gives
         // null.
         const QString name = TfrmCategoryName::Ask(copy.window(), QString());
         return name.isEmpty() ? nullptr
                               : c.parts.category_pane->AddCategoryInCopy(copy, parent, name);
       },
       c.frame.ForwardShowMessage(), c.frame.ForwardNotice()},
      &window);
}

CaptureCommands* MakeCaptureCommands(const PartContext& c) {
  // With no web tab, the tab counts as not showing and its page address is empty.
  return new CaptureCommands(
      {c.session, c.capture_state, c.commands, c.widgets.timer, c.main_window,
       [&c](const QString& title) { c.parts.paste_commands->PasteIntoWindow(title); },
       [&c](const RuleInput& clip) { return c.parts.rules_commands->CaptureVerdict(clip); },
       &TfrmComments::Ask, [&c] { return c.parts.web_tab && c.parts.web_tab->Showing(); },
       [&c] { return c.parts.web_tab ? c.parts.web_tab->PageAddress() : QString(); }},
      &c.widgets.window);
}

PasteCommands* MakePasteCommands(const PartContext& c) {
  // The clip list pointer is read now, so MakeClipList must have run; the cycling lambdas hold
  // that pointer, not the context, and the select callback ignores the row it starts from and
  // selects only to.
  ClipList* list = c.parts.clip_list;
  // The next- and previous-clip hotkeys walk the rows of the list.
  ClipCycling cycling{[list] { return list->SelectedRow(); },
                      [list] { return list->model().rowCount(); },
                      [list](int row) { return list->model().ClipIdAt(row); },
                      [list](int, int to) { list->SelectRow(to); }};
  // Hiding to the tray is looked up in the tray part when called, since the tray is made after the
  // paste commands.
  return new PasteCommands({c.session, c.capture_state, c.commands, *list, std::move(cycling),
                            c.main_window, c.frame.ForwardNotice(), c.widgets.timer,
                            [&c] { c.parts.tray->HideToTray(); }, [] { PasteIntoFocusWidget(); }},
                           &c.widgets.window);
}

ToolSwitches* MakeToolSwitches(const PartContext& c) {
  return new ToolSwitches({c.session, c.state, c.commands, c.frame.ForwardStatusText()},
                          &c.widgets.window);
}

Tray* MakeTray(const PartContext& c) {
  QWidget& window = c.widgets.window;
  // Copying a clip from the tray menu goes through the paste commands, found when called.
  return new Tray(
      {c.session, c.state, c.commands, window, c.widgets.tray_popup,
       [&c](qint64 clip_id) { c.parts.paste_commands->CopyClip(clip_id); }, c.bring_to_front},
      &window);
}

BackupCommands* MakeBackupCommands(const PartContext& c) {
  // The clock is passed as a function, so each backup reads the time at the moment it runs.
  return new BackupCommands(
      {c.session, c.commands, c.frame.ForwardShowMessage(), c.frame.ForwardShowError(),
       [] { return QDateTime::currentDateTime(); }},
      &c.widgets.window);
}

OptionsCommands* MakeOptionsCommands(const PartContext& c) {
  QWidget* window = &c.widgets.window;
  OptionsCommandsServices options{c.session, c.commands};
  // Fetched on each call because the platform arrives after the parts are made; either pointer may
  // be null.
  options.registry = [&c] { return c.platform.registry; };
  options.protection = [&c] { return c.platform.protection; };
  // Read once, when the part is made.
  options.executable_path = QCoreApplication::applicationFilePath();
  // A database beside the program (a portable install) stays there.
  options.data_folder_fixed = [&c] {
    // False while no shell is handed over; otherwise QFileInfo equality compares the data folder
    // and the program folder as file paths.
    return c.platform.shell &&
           QFileInfo(c.session.data_folder) == QFileInfo(c.platform.shell->ProgramFolder());
  };
  options.browser_available = [&c] { return c.state.browser_available; };
  options.suspend_global_hotkeys = [&c] { c.parts.paste_commands->SuspendGlobalHotkeys(); };
  options.register_global_hotkeys = [&c] { c.parts.paste_commands->RegisterGlobalHotkeys(); };
  options.database_moved = [&c] { c.parts.search_commands->RestartIndex(); };
  options.reload_settings = c.reload_settings;
  options.show_message = c.frame.ForwardShowMessage();
  // The dialog's services are built afresh on every ask.
  options.ask = [&c, window](const OptionsChoices& current) {
    SettingsDialogServices dialog;
    dialog.show_message = c.frame.ForwardShowMessage();
    dialog.delete_web_history = [&c] {
      // The result of remove is not checked, so a missing history file changes nothing; a web tab,
      // if there is one, also drops the addresses it holds.
      QFile::remove(QDir(c.session.data_folder).filePath(kWebHistoryFile));
      if (c.parts.web_tab) c.parts.web_tab->ForgetAddresses();
    };
    dialog.delete_email_history = [&c] {
      QFile::remove(QDir(c.session.data_folder).filePath(kEmailHistoryFile));
    };
    dialog.spelling_options = [&c](QWidget* owner) { c.parts.spelling->SpellingOptions(owner); };
    // Left empty when there is no capture platform or no sound player, so the dialog then has no
    // way to play a sound.
    if (c.platform.capture && c.platform.capture->sound) {
      dialog.play_sound = [&c](const QString& path) { c.platform.capture->sound->PlayFile(path); };
    }
    return TfrmSettings::Ask(window, current, std::move(dialog));
  };
  return new OptionsCommands(std::move(options), window);
}

PrintCommands* MakePrintCommands(const PartContext& c) {
  QWidget& window = c.widgets.window;
  return new PrintCommands(
      {c.session, c.commands, window, [&c] { return c.parts.viewer->Shown(); },
       [&c] { return c.parts.clip_list->SelectedClipIds(); }, c.frame.ForwardAskYesNo(),
       c.frame.ForwardShowMessage(), [&c] { return c.platform.registry; }},
      &window);
}

ExportCommands* MakeExportCommands(const PartContext& c) {
  return new ExportCommands(
      {c.commands,
       [&c]() -> const ClipListModel& {
         // The list completes its listing before the model is handed to the export.
         c.parts.clip_list->CompleteListing();
         return c.parts.clip_list->model();
       },
       c.widgets.clips, c.frame.ForwardPickSaveFile(), c.frame.ForwardShowError()},
      &c.widgets.window);
}

EmailCommands* MakeEmailCommands(const PartContext& c) {
  QWidget& window = c.widgets.window;
  EmailCommandsServices email{c.session, c.commands, [&c] { return c.parts.viewer->Shown(); },
                              window};
  // An empty optional when no clip is selected, else that clip's type.
  email.selected_clip_type = [&c]() -> std::optional<QString> {
    const std::optional<ClipRow> clip = c.parts.clip_list->SelectedClip();
    if (!clip) return std::nullopt;
    return clip->type;
  };
  email.show_message = c.frame.ForwardShowMessage();
  return new EmailCommands(std::move(email), &window);
}

ClipEntryCommands* MakeClipEntryCommands(const PartContext& c) {
  // The clip list and the viewer's editor are bound by reference now, so both must be made before
  // this.
  ClipEntryCommandsServices entry{c.session,  c.capture_state,    c.state,
                                  c.commands, *c.parts.clip_list, *c.parts.viewer->EditView};
  entry.shown_clip = [&c] { return c.parts.viewer->Shown(); };
  entry.write_back_shown_clip = [&c] { c.parts.viewer->WriteBack(); };
  entry.show_editor = [&c] { c.parts.viewer->ShowClipTabAndFocusEditor(); };
  entry.deselect_all = [&c] { c.parts.clip_list->DeselectAllClips(); };
  // Deleting the selected clips runs the clip list's popDetDelClick.
  entry.delete_selected = [&c] { c.parts.clip_list->popDetDelClick(); };
  entry.show_new_clip = [&c](qint64 clip_id, bool inserted) {
    c.parts.clip_list->ShowCapturedClip(clip_id, inserted);
  };
  entry.ask_text = c.frame.ForwardAskText();
  entry.pick_save_file = c.frame.ForwardPickSaveFile();
  entry.copy_clip = [&c](qint64 clip_id) { return c.parts.paste_commands->CopyClip(clip_id); };
  entry.status = c.frame.ForwardNotice();
  entry.show_error = c.frame.ForwardShowError();
  return new ClipEntryCommands(std::move(entry), &c.widgets.window);
}

ScreenCaptureCommands* MakeScreenCaptureCommands(const PartContext& c) {
  // The platform arrives when start-up begins, after the parts are made.
  return new ScreenCaptureCommands(
      {c.commands, c.capture_state,
       [&c] { return c.platform.capture ? c.platform.capture->screen_grabber : nullptr; },
       [&c] { return c.platform.capture ? c.platform.capture->clipboard : nullptr; },
       [&c] { c.parts.tray->HideToTray(); }, [&c] { c.parts.tray->ShowFromTray(); },
       c.frame.ForwardShowError()},
      &c.widgets.window);
}

SearchCommands* MakeSearchCommands(const PartContext& c) {
  QWidget& window = c.widgets.window;
  SearchCommandsServices search{c.session, c.state, c.commands,
                                [&c](std::vector<qint64> clip_ids) {
                                  c.parts.clip_list->ShowSearchResults(std::move(clip_ids));
                                },
                                window};
  search.current_category_id = [&c] { return c.parts.category_pane->CurrentCategoryId(); };
  search.show_status = [&c](int panel, const QString& text) {
    c.frame.set_status_text(panel, text);
    // A search runs on the GUI thread: its progress is painted as it goes.
    if (QWidget* status_bar = c.widgets.window.statusBar()) status_bar->repaint();
  };
  // Index 1 is the Comments tab, the second page BuildMainPanes adds.
  search.show_comments_tab = [&c] { c.widgets.viewer_tabs.setCurrentIndex(1); };
  search.show_message = c.frame.ForwardShowMessage();
  return new SearchCommands(std::move(search), &window);
}

TrashCommands* MakeTrashCommands(const PartContext& c) {
  // The current category and the clip list are looked up when the trash command runs.
  return new TrashCommands({c.session, c.commands, c.frame.ForwardAskYesNo(),
                            [&c] { return c.parts.category_pane->CurrentCategoryId(); },
                            [&c] { c.parts.clip_list->Clear(); }},
                           &c.widgets.window);
}

HelpCommands* MakeHelpCommands(const PartContext& c) {
  // The help file is read on each call, since it arrives with the platform at start-up; URLs open
  // through QDesktopServices.
  return new HelpCommands(
      {c.session, c.capture_state, c.commands, c.widgets.window,
       [&c] { return c.platform.help_file; },
       [](const QUrl& url) { return QDesktopServices::openUrl(url); }, c.frame.ForwardNotice()},
      &c.widgets.window);
}

void DeleteParts(MainParts& parts) {
  // Runs in the reverse of MainParts' field order; deleting a null part, such as an absent web
  // tab, does nothing. A deleted QObject leaves its parent's children, so the window won't delete
  // it again.
  delete parts.web_tab;
  delete parts.help_commands;
  delete parts.trash_commands;
  delete parts.search_commands;
  delete parts.screen_capture_commands;
  delete parts.clip_entry_commands;
  delete parts.email_commands;
  delete parts.export_commands;
  delete parts.print_commands;
  delete parts.options_commands;
  delete parts.backup_commands;
  delete parts.tray;
  delete parts.tool_switches;
  delete parts.paste_commands;
  delete parts.capture_commands;
  delete parts.rules_commands;
  delete parts.spelling;
  delete parts.text_tools;
  delete parts.viewer;
  delete parts.clip_list;
  delete parts.category_pane;
  // Every pointer goes back to null, so lambdas that test web_tab see no tab and a second call
  // deletes nothing.
  parts = MainParts();
}

}  // namespace scrapwell
