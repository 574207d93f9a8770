/*
 * Wires each main-window part's signals to the parts and frame reactions that answer them. Every
 * pointer is read from MainParts, so all parts must exist before this runs. Each connection uses
 * the receiving part or the frame as its Qt context, so a handler stops running once its receiver
 * is destroyed. Handlers that only update the list model, set status text or call a frame reaction
 * are connected without the guard.
 */
#include "mainwindow/frame/part_connections.h"

#include <QObject>

#include "capture/clipboard_capture.h"
#include "mainwindow/categories/category_pane.h"
#include "mainwindow/commands/capture_commands.h"
#include "mainwindow/commands/paste_commands.h"
#include "mainwindow/commands/rules_commands.h"
#include "mainwindow/commands/tool_switches.h"
#include "mainwindow/common/main_state.h"
#include "mainwindow/frame/part_builders.h"
#include "mainwindow/list/clip_list.h"
#include "mainwindow/list/clip_list_model.h"
#include "mainwindow/viewer/clip_viewer.h"
#include "mainwindow/viewer/text_tools.h"
#include "store/error_guard.h"

namespace scrapwell {

void ConnectParts(const MainParts& parts, MainState& state, QObject& frame,
                  const FrameReactions& reactions) {
  CategoryPane* pane = parts.category_pane;
  ClipList* list = parts.clip_list;
  ClipViewer* viewer = parts.viewer;
  PasteCommands* paste = parts.paste_commands;
  CaptureCommands* capture = parts.capture_commands;

  // Filling comes before showing, so the first clip shown belongs to the refilled list.
  QObject::connect(pane, &CategoryPane::TreeReloaded, list, Guarded([list] {
                     list->FillClipList();
                     list->ShowFirstClip();
                   }));
  // After a deletion, the clip hotkeys are registered again from the clips that remain.
  QObject::connect(pane, &CategoryPane::ClipsDeleted, paste,
                   Guarded([paste] { paste->RegisterClipHotkeys(); }));

  // Showing a clip reads its payload, which can fail.
  QObject::connect(
      list, &ClipList::ShowClipRequested, viewer,
      Guarded([viewer](qint64 clip_id, bool keep_tab) { viewer->ShowClip(clip_id, keep_tab); }));
  // The frame reaction is connected as it stands; its (panel, text) parameters take the signal's
  // arguments directly.
  QObject::connect(list, &ClipList::StatusText, &frame, reactions.set_status_text);
  QObject::connect(list, &ClipList::TrashHoldsClips, &frame, reactions.enable_empty_trash);
  QObject::connect(list, &ClipList::CopyClipRequested, paste,
                   Guarded([paste](qint64 clip_id) { paste->CopyClip(clip_id); }));
  QObject::connect(list, &ClipList::HotkeysChanged, paste,
                   Guarded([paste] { paste->RegisterClipHotkeys(); }));
  QObject::connect(
      parts.rules_commands, &RulesCommands::ClipsMoved, list,
      Guarded([list](const std::vector<qint64>& clip_ids) { list->RemoveMovedClips(clip_ids); }));
  QObject::connect(parts.tool_switches, &ToolSwitches::StatusText, &frame,
                   reactions.set_status_text);

  // This handler runs without the guard; it only hands the new type to the list's model for that
  // clip id.
  QObject::connect(
      viewer, &ClipViewer::ClipTypeChanged, list,
      [list](qint64 clip_id, const QString& type) { list->model().SetClipType(clip_id, type); });
  QObject::connect(viewer, &ClipViewer::ClipLoaded, parts.text_tools,
                   &TextTools::ForgetReformatUndo);
  QObject::connect(viewer, &ClipViewer::FullPaneRequested, &frame, reactions.full_pane);
  // The clip list opens addresses the way the user chose in the options.
  viewer->set_link_opener([list](const QString& address) { list->LaunchURL(address); });

  QObject::connect(capture, &CaptureCommands::AboutToCapture, viewer,
                   Guarded([viewer] { viewer->WriteBack(); }));
  QObject::connect(capture, &CaptureCommands::ClipStored, &frame,
                   Guarded(reactions.show_captured_clip));
  // The lambda captures MainState by reference, so the state must outlive the frame that is this
  // connection's context.
  QObject::connect(capture, &CaptureCommands::ChangeCaptured, &frame,
                   [&state] { state.last_shown_row = -1; });
  // Capture notices always go to status panel 0; the lambda supplies the panel argument that
  // set_status_text takes and the signal lacks.
  QObject::connect(capture, &CaptureCommands::Notice, &frame,
                   [set = reactions.set_status_text](const QString& text) { set(0, text); });
  QObject::connect(capture, &CaptureCommands::ChangeHandled, &frame, reactions.change_handled);

  QObject::connect(paste, &PasteCommands::ShowMainWindowRequested, &frame,
                   reactions.show_main_window);
  // The FlashPaste target is always shown in status panel 1.
  QObject::connect(paste, &PasteCommands::FlashPasteTargetChanged, &frame,
                   [set = reactions.set_status_text](const QString& text) { set(1, text); });
}

}  // namespace scrapwell
