#pragma once

#include <QString>
#include <functional>

#include "platform/web_view.h"
#include "platform/window_id.h"

class QMainWindow;
class QMenu;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace scrapwell {

class BackupCommands;
class CaptureCommands;
class CategoryPane;
class ClipEntryCommands;
class ClipList;
class ClipListView;
class ClipSpelling;
class ClipViewer;
class CommandSet;
class DataProtection;
class EmailCommands;
class ExportCommands;
class HelpCommands;
class OptionsCommands;
class PasteCommands;
class PrintCommands;
class Registry;
class RulesCommands;
class ScreenCaptureCommands;
class SearchCommands;
class Shell;
class TextTools;
class ToolSwitches;
class TrashCommands;
class Tray;
class WebBrowserTab;
struct CapturePlatform;
struct CaptureState;
struct ClipSession;
struct FrameServices;
struct MainState;
struct PastePlatform;

// The window's parts, made by the frame in this order; null until made (the
// web tab: null in a program without one).
struct MainParts {
  CategoryPane* category_pane = nullptr;
  ClipList* clip_list = nullptr;
  ClipViewer* viewer = nullptr;
  TextTools* text_tools = nullptr;
  ClipSpelling* spelling = nullptr;
  RulesCommands* rules_commands = nullptr;
  CaptureCommands* capture_commands = nullptr;
  PasteCommands* paste_commands = nullptr;
  ToolSwitches* tool_switches = nullptr;
  Tray* tray = nullptr;
  BackupCommands* backup_commands = nullptr;
  OptionsCommands* options_commands = nullptr;
  PrintCommands* print_commands = nullptr;
  ExportCommands* export_commands = nullptr;
  EmailCommands* email_commands = nullptr;
  ClipEntryCommands* clip_entry_commands = nullptr;
  ScreenCaptureCommands* screen_capture_commands = nullptr;
  SearchCommands* search_commands = nullptr;
  TrashCommands* trash_commands = nullptr;
  HelpCommands* help_commands = nullptr;
  WebBrowserTab* web_tab = nullptr;
};

// The desktop behind the program and the program's help file, handed over
// when start-up begins; every pointer is null before that and where the
// program runs without it.
struct FramePlatform {
  Registry* registry = nullptr;
  DataProtection* protection = nullptr;
  const Shell* shell = nullptr;
  const CapturePlatform* capture = nullptr;
  const PastePlatform* paste = nullptr;
  QString help_file;
};

// The frame's widgets that parts fill or follow.
struct FrameWidgets {
  QMainWindow& window;
  QTreeWidget& categories;  // etCategories
  ClipListView& clips;      // lstDetails
  QTabWidget& viewer_tabs;  // tc1
  QMenu& category_popup;    // CatPop
  QMenu& categories_menu;   // the main menu's "&Categories"
  QMenu& clip_popup;        // DetPop
  QMenu& viewer_popup;      // ViewerPop
  QMenu& tray_popup;        // pop1
  QTimer& timer;            // Timer1
};

// Everything the parts are made from. It lives as long as the window, so
// the parts' callbacks may hold it: a callback that reaches another part
// finds it through `parts` when it runs, whatever the order they were made.
struct PartContext {
  ClipSession& session;
  MainState& state;
  CaptureState& capture_state;
  const CommandSet& commands;
  const FrameServices& frame;
  FrameWidgets widgets;
  const FramePlatform& platform;
  MainParts& parts;
  // The frame's own steps that parts ask for.
  std::function<void()> bring_to_front;
  std::function<void()> reload_settings;
  std::function<WindowId()> main_window;
};

// One function a part: each gathers the part's services from the context and
// makes the part, a child of the window.
CategoryPane* MakeCategoryPane(const PartContext& c);
ClipList* MakeClipList(const PartContext& c);
ClipViewer* MakeClipViewer(const PartContext& c);
TextTools* MakeTextTools(const PartContext& c);
ClipSpelling* MakeClipSpelling(const PartContext& c);
WebBrowserTab* MakeWebBrowserTab(const PartContext& c, WebViewFactory make_view);
RulesCommands* MakeRulesCommands(const PartContext& c);
CaptureCommands* MakeCaptureCommands(const PartContext& c);
PasteCommands* MakePasteCommands(const PartContext& c);
ToolSwitches* MakeToolSwitches(const PartContext& c);
Tray* MakeTray(const PartContext& c);
BackupCommands* MakeBackupCommands(const PartContext& c);
OptionsCommands* MakeOptionsCommands(const PartContext& c);
PrintCommands* MakePrintCommands(const PartContext& c);
ExportCommands* MakeExportCommands(const PartContext& c);
EmailCommands* MakeEmailCommands(const PartContext& c);
ClipEntryCommands* MakeClipEntryCommands(const PartContext& c);
ScreenCaptureCommands* MakeScreenCaptureCommands(const PartContext& c);
SearchCommands* MakeSearchCommands(const PartContext& c);
TrashCommands* MakeTrashCommands(const PartContext& c);
HelpCommands* MakeHelpCommands(const PartContext& c);
// Deletes the parts, the last made first: the parts go before the widgets
// they work on (live spelling, for one, still reads the editor's document
// as it goes).
void DeleteParts(MainParts& parts);

}  // namespace scrapwell
