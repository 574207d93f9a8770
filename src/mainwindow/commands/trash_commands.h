#pragma once

#include <QObject>
#include <functional>

namespace scrapwell {

class CommandSet;
struct ClipSession;

// What "Empty Trash" works with; everything outlives it.
struct TrashCommandsServices {
  ClipSession& session;
  const CommandSet& commands;
  // Asks before the clips go for good; true for Yes.
  std::function<bool(const QString& question)> ask_yes_no;
  // The category the clip list shows (0 for the display root).
  std::function<qint64()> current_category_id;
  // Empties the clip list (it showed the Trash).
  std::function<void()> clear_clip_list;
};

// "Empty Trash" (the Edit menu and the toolbar): deletes every clip in the
// Trash for good after asking. The command is on only while the Trash holds
// clips.
class TrashCommands : public QObject {
  Q_OBJECT
 public:
  explicit TrashCommands(TrashCommandsServices services, QObject* parent = nullptr);

  void EmptyTrash1Click();
  void EnableEmptyTrash(bool enabled);
  // At start: on when the Trash holds clips.
  void Start();

 private:
  TrashCommandsServices s_;
};

}  // namespace scrapwell
