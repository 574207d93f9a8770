#pragma once

#include <QString>

namespace scrapwell {

class Registry;
struct ClipSession;

// Moves the clip database of `session` into `target_folder` and goes on with
// it there: a checked copy is made at the target first, the session's store
// object is reopened on it (whoever holds the store goes on with the new
// file), then the old file is deleted and the registry's
// "DataDir" written last. Only the database moves; backups and the other
// files stay where they are.
//
// Nothing happens (and "" is returned) when the target is the data folder
// already, however it is spelled. Refused with the old store working as
// before: a target that is not an existing writable folder or that already
// holds a clip database. Returns "" on success, else the message to show:
// "Cannot move the clip database to <folder>: <reason>".
QString MoveClipDatabase(ClipSession& session, const QString& target_folder, Registry* registry);

}  // namespace scrapwell
