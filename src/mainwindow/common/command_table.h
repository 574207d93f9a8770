#pragma once

// Every command of the main window, one row each: the control's name (also
// the command's id and its QAction's objectName), caption, shortcut, hint
// ("short|long": the tool tip and the status-bar text), whether it starts
// enabled, its check mark, its theme icon and its kind. The menus, the
// toolbar and the pop-ups place these commands (main_menus.cpp); the code
// behind them finds each by its typed id (command_set.h).
//
// Kinds: kWindow runs its shortcut anywhere in the window; kReminder shows
// the shortcut in a pop-up only as a reminder (the window's own item with the
// same keys runs it while the pop-up is closed); kSeparator is a named
// separator that something shows or hides.
// clang-format off
#define SCRAPWELL_COMMAND_TABLE(X) \
  X(mnuNew, "&New (Manual Entry)", "Ctrl+N", "|Creates a new manual entry", kEnabled, kPlain, "document-new", kWindow) \
  X(Save1, "&Save", "", "|Save all changes to database", kEnabled, kPlain, "document-save", kWindow) \
  X(SaveAs1, "Save &As ...", "", "|Save selected clip to file", kDisabled, kPlain, "document-save-as", kWindow) \
  X(PageSetup1, "Page Set&up ...", "", "|Page Setup Options", kEnabled, kPlain, "document-page-setup", kWindow) \
  X(PrintPreview1, "Print Pre&view ...", "", "|Preview Clip", kEnabled, kPlain, "document-print-preview", kWindow) \
  X(Print1, "&Print ...", "Ctrl+P", "|Print current clip", kDisabled, kPlain, "document-print", kWindow) \
  X(PrintSelectedClips1, "P&rint Selected Clips", "", "|Print all selected clips", kDisabled, kPlain, nullptr, kWindow) \
  X(MergeClips1, "&Merge Clips", "", "|Merge selected clips", kDisabled, kPlain, nullptr, kWindow) \
  X(MergeToNewClip1, "To New &Clip", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(MergeToFile1, "To &File", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(BackupDatabase1, "&Backup Database", "", "|Backup Database", kEnabled, kPlain, nullptr, kWindow) \
  X(ExportCategoryList1, "&Export Category List", "", "|Export category details to file", kEnabled, kPlain, nullptr, kWindow) \
  X(mnuSMTP, "Send Clip by Emai&l...", "", "|Send Clip by Email", kDisabled, kPlain, "mail-send", kWindow) \
  X(mnuHide, "&Hide Scrapwell", "", "|Hide Scrapwell", kEnabled, kPlain, nullptr, kWindow) \
  X(mnuExit, "E&xit", "", "|Exit Scrapwell", kEnabled, kPlain, "application-exit", kWindow) \
  X(mnuUndo, "&Undo", "Ctrl+Z", "|Undo changes made in Clip Editor", kEnabled, kPlain, "edit-undo", kWindow) \
  X(mnuCut, "Cu&t", "", "|Cut clip or selected text", kDisabled, kPlain, "edit-cut", kWindow) \
  X(mnuCopy, "&Copy", "Ctrl+C", "|Copy clip or selected text", kDisabled, kPlain, "edit-copy", kWindow) \
  X(mnuPaste, "&Paste", "Ctrl+V", "|Paste clipboard contents", kEnabled, kPlain, "edit-paste", kWindow) \
  X(mnuDel, "&Delete", "Shift+Del", "|Delete selected clip", kDisabled, kPlain, "edit-delete", kWindow) \
  X(SelectAll1, "Se&lect All", "Ctrl+A", "|Select all clips", kEnabled, kPlain, "edit-select-all", kWindow) \
  X(mnuFind, "&Find", "", "|Search Options", kEnabled, kPlain, "edit-find", kWindow) \
  X(Find1, "&Search Clips...", "Ctrl+Alt+F", "", kEnabled, kPlain, nullptr, kWindow) \
  X(mnuFindInClip, "Find Within Clip...", "Ctrl+F", "", kDisabled, kPlain, nullptr, kWindow) \
  X(mnuReplace, "Replace Within Clip...", "Ctrl+R", "", kDisabled, kPlain, nullptr, kWindow) \
  X(mnuFont, "Clip F&ont...", "", "|Modify properties of clip font", kEnabled, kPlain, "font-select", kWindow) \
  X(Refresh1, "&Refresh", "F5", "|Refresh category", kEnabled, kPlain, "view-refresh", kWindow) \
  X(mnuHKs, "&HotKey Items Only", "", "|Show only clips with hotkeys", kEnabled, kUnchecked, nullptr, kWindow) \
  X(ToggleClipComments1, "&Toggle Clip/Comments", "Ctrl+T", "|Toggle clip/comments panes", kEnabled, kPlain, nullptr, kWindow) \
  X(FullPaneView1, "&Full Pane View", "F11", "|Zoom to full view", kEnabled, kUnchecked, "view-fullscreen", kWindow) \
  X(SetasDefault1, "&Set as Default", "", "|Set current category to default", kEnabled, kUnchecked, nullptr, kWindow) \
  X(Properties1, "Category &Properties", "", "|Category Properties", kEnabled, kPlain, nullptr, kWindow) \
  X(mnuCategory, "New &Category", "Ctrl+Ins", "|Create a new category", kEnabled, kPlain, "folder-new", kWindow) \
  X(RenameCategory1, "&Rename Category", "", "|Rename selected category", kEnabled, kPlain, nullptr, kWindow) \
  X(DeleteCategory1, "&Delete Category", "Ctrl+Del", "|Delete selected category", kEnabled, kPlain, nullptr, kWindow) \
  X(mnuProp, "&Item Properties", "", "|Display/Edit Clip properties", kDisabled, kPlain, "document-properties", kWindow) \
  X(Filters1, "&Filters / Rules", "", "|Edit filters and rules", kEnabled, kPlain, "system-run", kWindow) \
  X(EmptyTrash1, "&Empty Trash", "", "|Empty Trash folder", kDisabled, kPlain, "user-trash-full", kWindow) \
  X(PackDatabase1, "&Pack Database", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(mnuLaunchURL, "&Launch URL", "Ctrl+L", "|Choose browser in options", kDisabled, kPlain, "web-browser", kWindow) \
  X(mnuViewHTML, "View as &HTML", "", "|View clip as HTML", kDisabled, kPlain, nullptr, kWindow) \
  X(ReformatClip1, "Reforma&t Clip", "", "|Reformat Text Clip", kDisabled, kPlain, "format-justify-fill", kWindow) \
  X(mnuChangeCase, "Change Ca&se...", "", "|Convert selection or whole clip", kDisabled, kPlain, nullptr, kWindow) \
  X(UpperCase1, "&Upper Case", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(LowerCase1, "&Lower Case", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(MixedCase1, "&Mixed Case", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(ToggleCase1, "&Toggle Case", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(SpellcheckClip1, "&Spell Check Clip", "", "|Spell Check Clip", kDisabled, kPlain, "tools-check-spelling", kWindow) \
  X(mnuProcessRules, "Filte&r Selected Clips", "", "|Process Category Transfer Filters", kDisabled, kPlain, nullptr, kWindow) \
  X(mnuCapOn, "Capture O&n", "", "|Switch clip capture on and off", kEnabled, kChecked, nullptr, kWindow) \
  X(mnuRulesOn, "&Rules Enabled", "", "|Enable/Disable rules", kEnabled, kChecked, nullptr, kWindow) \
  X(mnuFlashPaste, "&FlashPaste On", "", "|Allow copy to paste into active app", kEnabled, kUnchecked, nullptr, kWindow) \
  X(mnuAppend, "&Append Clips", "", "|Append new clips together", kEnabled, kUnchecked, nullptr, kWindow) \
  X(mnuURLOnSelect, "Launch &URL on Select", "", "|Launch URL when clip is selected", kEnabled, kUnchecked, nullptr, kWindow) \
  X(ScreenCapture1, "Capture Screen", "Shift+F12", "|Copies entire screen", kEnabled, kPlain, "camera-photo", kWindow) \
  X(CaptureScreenArea2, "Capture Screen Area", "Ctrl+Shift+F12", "|Copy a part of the screen", kEnabled, kPlain, nullptr, kWindow) \
  X(Options2, "&Options ...", "", "|Display Scrapwell options", kEnabled, kPlain, "preferences-system", kWindow) \
  X(HelpContents1, "&Contents", "", "|Help Contents", kEnabled, kPlain, "help-contents", kWindow) \
  X(ReconnecttoClipboardChain1, "&Reconnect to Clipboard Chain", "", "|Re-establish link in Clipboard Chain", kEnabled, kPlain, nullptr, kWindow) \
  X(ReconnectSeparator1, "", "", "", kEnabled, kPlain, nullptr, kSeparator) \
  X(About1, "&About Scrapwell", "", "|Display About box", kEnabled, kPlain, "help-about", kWindow) \
  X(ShowScrapwell1, "Hide Scrapwell", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(popCapOn, "Capture On", "", "", kEnabled, kChecked, nullptr, kWindow) \
  X(popFlashPaste, "FlashPaste On", "", "", kEnabled, kUnchecked, nullptr, kWindow) \
  X(Options1, "Options ...", "", "", kEnabled, kPlain, "preferences-system", kWindow) \
  X(mnuDefCat, "Set Default Category", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(CaptureScreen1, "Capture Screen", "", "", kEnabled, kPlain, "camera-photo", kWindow) \
  X(CaptureScreenArea1, "Capture Screen Area", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(ExitScrapwell1, "Exit Scrapwell", "", "", kEnabled, kPlain, "application-exit", kWindow) \
  X(MoveClip1, "Move Last Clip ...", "", "", kEnabled, kPlain, nullptr, kWindow) \
  X(RecentClips1, "Copy Clip ...", "", "", kEnabled, kPlain, "edit-copy", kWindow) \
  X(tbNew, "New Entry", "", "New Entry|Creates a new manual entry", kEnabled, kPlain, "document-new", kWindow) \
  X(tbSaveAs, "Save As", "", "Save As|Save selected clip to file", kEnabled, kPlain, "document-save-as", kWindow) \
  X(tbPrint, "Print", "", "Print|Print current clip", kEnabled, kPlain, "document-print", kWindow) \
  X(tbSMTP, "Email Clip", "", "Email Clip|Send Clip by Email", kEnabled, kPlain, "mail-send", kWindow) \
  X(tbDelete, "Delete Clip", "", "Delete Clip|Delete selected clip", kDisabled, kPlain, "edit-delete", kWindow) \
  X(tbCopy, "Copy", "", "Copy|Copy clip or selected text", kEnabled, kPlain, "edit-copy", kWindow) \
  X(tbSearch, "Search", "", "Search|Search clips", kEnabled, kPlain, "edit-find", kWindow) \
  X(tbFont, "Font", "", "Font|Modify properties of clip font", kEnabled, kPlain, "font-select", kWindow) \
  X(tbCategory, "New Category", "", "New Category|Create a new category", kEnabled, kPlain, "folder-new", kWindow) \
  X(tbProperties, "Clip Properties", "", "Clip Properties|Display/Edit Clip properties", kDisabled, kPlain, "document-properties", kWindow) \
  X(tbFilters, "Filters and Rules", "", "Filters and Rules|Edit filters and rules", kEnabled, kPlain, "system-run", kWindow) \
  X(tbEmptyTrash, "Empty Trash", "", "Empty Trash|Empty Trash folder", kDisabled, kPlain, "user-trash-full", kWindow) \
  X(tbLaunch, "Launch URL", "", "Launch URL|Choose browser in options", kEnabled, kPlain, "web-browser", kWindow) \
  X(tbReformat, "Reformat Clip", "", "Reformat Clip|Reformat Text Clip", kEnabled, kPlain, "format-justify-fill", kWindow) \
  X(tbSpellCheck, "Spell Check", "", "Spell Check|Spell Check Clip", kEnabled, kPlain, "tools-check-spelling", kWindow) \
  X(tbHelp, "Help", "", "Help|Show Help Contents", kEnabled, kPlain, "help-contents", kWindow) \
  X(popCopyClip, "&Copy Clip", "Ctrl+C", "", kEnabled, kPlain, "edit-copy", kReminder) \
  X(popDeleteClip, "&Delete Clip", "Shift+Del", "", kEnabled, kPlain, "edit-delete", kReminder) \
  X(popItemProperties, "&Item Properties", "", "", kEnabled, kPlain, "document-properties", kReminder) \
  X(popPrint, "Print", "", "", kEnabled, kPlain, "document-print", kReminder) \
  X(popSaveAs, "Save As", "", "", kEnabled, kPlain, "document-save-as", kReminder) \
  X(popMergeToClip, "&Merge to Clip", "", "", kEnabled, kPlain, nullptr, kReminder) \
  X(popMergeToFile, "Merge to &File", "", "", kEnabled, kPlain, nullptr, kReminder) \
  X(popEmail, "Send Clip by &Email", "", "", kEnabled, kPlain, "mail-send", kReminder) \
  X(popSelectAll, "Se&lect All", "", "", kEnabled, kPlain, "edit-select-all", kReminder) \
  X(popCopy, "&Copy", "Ctrl+C", "", kEnabled, kPlain, "edit-copy", kReminder) \
  X(popPaste, "&Paste", "Ctrl+V", "", kEnabled, kPlain, "edit-paste", kReminder) \
  X(Undo1, "&Undo", "Ctrl+Z", "", kEnabled, kPlain, "edit-undo", kReminder) \
  X(Format1, "&Reformat", "", "", kEnabled, kPlain, "format-justify-fill", kReminder) \
  X(popChangeCase, "Change Ca&se...", "", "", kEnabled, kPlain, nullptr, kReminder) \
  X(UpperCase2, "&Upper Case", "", "", kEnabled, kPlain, nullptr, kReminder) \
  X(LowerCase2, "&Lower Case", "", "", kEnabled, kPlain, nullptr, kReminder) \
  X(MixedCase2, "&Mixed Case", "", "", kEnabled, kPlain, nullptr, kReminder) \
  X(ToggleCase2, "&Toggle Case", "", "", kEnabled, kPlain, nullptr, kReminder) \
  X(mnuWordWrap, "&Word Wrap", "", "", kEnabled, kChecked, nullptr, kReminder) \
  X(popViewerSaveAs, "Save &As...", "", "", kEnabled, kPlain, "document-save-as", kReminder) \
  X(popViewHTML, "View as &HTML", "", "", kDisabled, kPlain, nullptr, kReminder)
// clang-format on
