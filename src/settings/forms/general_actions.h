#pragma once
// What the buttons, keys and prompts of the general settings window do to the
// store: group play, tasks, timed keys, custom events and the revive counters.
// The window calls these and stays a view; where a list feeds a profile section,
// the caller stores the section body after a change.

#include "general_rows.h"

#include <QString>
#include <QStringView>

namespace velto {

class Prompter;
class SettingsStore;

// ---- group play (the group folder holds "<name>.dat" per saved player and one
// subfolder per category)

// "Load": the invite list becomes the members of the chosen category.
void loadCategory(SettingsStore& store, const QString& groupFolder);
// "Delete category": asks first; on Yes removes the category folder with its
// files. A failure, or a name that would leave the group folder, shows
// "Error deleting categories".
void deleteGroupCategory(SettingsStore& store, const QString& groupFolder, Prompter& prompter);
// Adds the selected saved players to the invite list, unless the last selected
// one is already contained (any letter case) in one of its rows.
void addSavedPlayersToInvites(SettingsStore& store);
// Deletes the selected saved player's file, drops the selected rows and reads
// the saved players again.
void deleteMemberFromList(SettingsStore& store, const QString& groupFolder);

// Removes the selected rows of a list field.
void removeSelectedRows(SettingsStore& store, QStringView field);

// ---- tasks

// Adds a task row from the profile, minutes and map boxes when a profile is
// chosen; false when none is.
bool addTask(SettingsStore& store);

// ---- timed keys

// Asks for the key and the delay and adds the row; false when nothing was added.
bool addTimedKey(SettingsStore& store, Prompter& prompter);

// ---- custom events (form: "frmSettings" or "frmWarToolSettings")

struct EventBuild {
    enum Result { Nothing, Added, NeedsTarget } result = Nothing;
    QString mode; // NeedsTarget: "ATTACKING TO" or "ATTACKING ME"
};
// The event builder, run by Enter in the condition box: asks what the action and
// condition need and appends the row to the form's events list.
EventBuild addCustomEvent(SettingsStore& store, Prompter& prompter, QStringView form);
// The settings window's "Edit" menu: asks for the new part and changes it in
// every selected row, taking the old value from the last selected one. False
// when nothing changed.
bool editSelectedEvents(SettingsStore& store, Prompter& prompter, EventPart part);

// ---- the target dialog (frmSetTargetCustomEvents)

// Search: selects only the first row that contains the text (letter case
// counts); an empty text, or one that no row holds, changes nothing.
bool selectFirstMatch(SettingsStore& store, QStringView listField, QStringView text);
// The NPC a confirm acts on: the selected row, which the search box then shows;
// or, when the typed name counts (the add picture) and no row holds it, the
// typed name itself.
QString targetDialogChoice(SettingsStore& store, bool typedNameCounts);
// Confirm: asks "Key:" (kept as typed) and appends the row for the dialog's mode
// to the events list of the form that opened it. False, with nothing added, when
// the NPC or the key is empty.
bool addTargetEvent(SettingsStore& store, Prompter& prompter, const QString& npc);

// ---- revive counters

// Up (+1) or Down (-1) on a counter box: numeric text only, never below 0.
void stepCounterField(SettingsStore& store, QStringView field, int delta);

} // namespace velto
