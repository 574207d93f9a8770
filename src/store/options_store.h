#pragma once

#include <QString>
#include <QStringList>

#include "store/options_choices.h"

namespace scrapwell {

class ClipStore;
class DataProtection;
class Registry;
struct Settings;

// Where the choices of the Options dialog go besides SETTINGS.
struct OptionsTargets {
  qint64 default_category_id = 0;  // whose purge option is `default_purge`
  qint64 trash_id = 0;             // whose purge option is `trash_purge`
  QString executable_path;         // what the autostart entry starts
};

// What the Options dialog opens with: the running `settings` (numbers as
// decimal text), and from the store and the registry what they do not hold:
// "ExpandOnStart", the four global hotkeys and their switches, the splash
// switch ("SplashScreen4": only "N" turns it off) and the purge options of
// the two categories. data_folder, data_folder_fixed and browser_available
// are left at their defaults; the caller knows them.
OptionsChoices ReadOptionsChoices(const ClipStore& store, const Settings& settings,
                                  const Registry& registry, qint64 default_category_id,
                                  qint64 trash_id);

// Stores `choices` as LoadSettings reads them back: every SETTINGS value and
// the two purge options in one transaction, then the splash switch and the
// autostart entry in the registry. data_folder is not handled here.
//
// Choices that ValidateOptionsChoices refuses are not stored at all; its
// message is returned. The password goes through StoreSmtpPassword only;
// when it cannot be protected the stored one stays and a problem is
// returned. An empty password box over a stored password that cannot be
// opened at this start (the key is not reachable) keeps the stored one: the
// box was empty because the password was unknown, not because it was
// removed. When the autostart entry cannot be written, "WinStart" is stored
// "0" and a problem is returned; a failing splash write is ignored.
//
// Returns the problems to show, empty when all went well. A store failure
// throws StoreError and leaves SETTINGS and CATEGORIES as they were, with
// the registry untouched.
QStringList StoreOptionsChoices(ClipStore& store, Registry& registry, DataProtection* protection,
                                const OptionsChoices& choices, const OptionsTargets& targets);

// The first value in `choices` that must not be stored, in the order the
// dialog shows them, as a message for the user ("Enter a number of backups
// from 1 to 999."); empty when all are fine. `field` (may be null) gets the
// member's name ("NumBaks", "trash_purge") so the dialog can focus its box.
//
// Numbers are decimal digits only, within: NumClips 1-255, NumBaks 1-999,
// the four font sizes 1-200 (each of these may be empty: the default is used
// then), TextSize and ImageSize 0-2147483647 (required while their tick box
// is on), and the days of an age purge option ("D…") 1-99999. A purge
// option of another kind is not checked: the dialog has no box for it.
QString ValidateOptionsChoices(const OptionsChoices& choices, QString* field);

}  // namespace scrapwell
