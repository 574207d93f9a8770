/*
 * Connects both "Empty Trash" controls to one handler and keeps them enabled only while the Trash
 * is known to hold clips. Start turns them on after checking the open store. A confirmed empty
 * clears the clip list when it showed the Trash, then turns both controls off again.
 */
#include "mainwindow/commands/trash_commands.h"

#include "clips/clip_commands.h"
#include "clips/clip_session.h"
#include "mainwindow/common/command_set.h"
#include "store/clip_records.h"
#include "store/clip_store.h"

namespace scrapwell {

TrashCommands::TrashCommands(TrashCommandsServices services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  s_.commands.OnTriggered({Command::EmptyTrash1, Command::tbEmptyTrash}, this,
                          [this] { EmptyTrash1Click(); });
}

void TrashCommands::Start() {
  // Off until the Trash is seen to hold clips.
  if (s_.session.store &&
      TrashHasClips(*s_.session.store, s_.session.categories.trash_cat_id.toLongLong())) {
    EnableEmptyTrash(true);
  }
}

void TrashCommands::EmptyTrash1Click() {
  if (!s_.session.store) return;
  const qint64 trash_id = s_.session.categories.trash_cat_id.toLongLong();
  // A false result leaves the list and the controls as they were.
  if (!EmptyTrash(*s_.session.store, trash_id, s_.ask_yes_no)) return;
  // Without this the list would keep showing the clips just deleted.
  if (s_.current_category_id() == trash_id) s_.clear_clip_list();
  EnableEmptyTrash(false);
}

void TrashCommands::EnableEmptyTrash(bool enabled) {
  s_.commands.SetEnabled({Command::EmptyTrash1, Command::tbEmptyTrash}, enabled);
}

}  // namespace scrapwell
