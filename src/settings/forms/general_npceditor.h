#pragma once
// What the NPC list editor does to its rows through the store. Only the user's
// own edits go through these; showing a row changes no row. The caller saves
// the profile after each change.

#include <QString>
#include <QStringView>

namespace velto {

class Prompter;
class SettingsStore;

// Sets the field on every selected row of the NPC list.
void setNpcFieldOnSelection(SettingsStore& store, QStringView tag, const QString& value);

// BadName: a name the row format cannot hold (it holds "[" or "]").
// BadDistance: the distance box holds no distance (typed and not confirmed).
enum class NpcAdd { NoName, BadName, BadDistance, AlreadyListed, Added };
// Adds the NPC named in the name combo with the values of the detail controls.
NpcAdd addNpcFromEditor(SettingsStore& store);

// Loads the selected rows in list order into the detail controls, so the last
// one shows.
void showSelectedNpcRows(SettingsStore& store);

// A user's change of one detail control (a check box, combo or attack option of
// the editor), carried to the selected rows. A combo with no text writes nothing.
void applyNpcControl(SettingsStore& store, QStringView control);

// A click on the aggressive configuration label.
void cycleAggressiveConf(SettingsStore& store);
// One step of a drag over the SAB bar to pointer x (twips).
void dragSabBar(SettingsStore& store, double x);

// The prompts of the right-click menu. Each sets its field on the selected rows
// when the answer is accepted; a refused answer gives the error to show and
// changes nothing, a cancelled prompt neither.
struct NpcPromptResult {
    bool changed = false;
    QString error; // "Error in priority", "Distance Error"
};
// "Set Priority" (title "Number"): any text but the empty one (and none that
// would end a field early, with "[" or "]").
NpcPromptResult askNpcPriority(SettingsStore& store, Prompter& prompter);
// "New distance", offering the last selected row's distance: a whole number.
NpcPromptResult askNpcDistance(SettingsStore& store, Prompter& prompter);
// SAB "Condition": "SHD %" (title "1-100"), a whole number 0 ... 100; anything
// else is ignored.
NpcPromptResult askNpcSabCondition(SettingsStore& store, Prompter& prompter);

// The editor's distance box confirmed: a whole number 0 ... 99999 goes to the
// selected rows, an empty box changes nothing, anything else is "Distance Error".
NpcPromptResult setNpcDistanceFromBox(SettingsStore& store);
// The ability key box confirmed: its key goes to the selected rows, unless it
// holds "[" or "]" (which would end the field early).
NpcPromptResult setNpcAbilityKeyFromBox(SettingsStore& store);

// What the right-click menu marks, taken from the last selected row: its attack
// rule ("0", "onlyiftaken", ...) and its SAB value.
struct NpcMenuMarks {
    QString attackRule;
    QString sab;
};
NpcMenuMarks npcMenuMarks(const SettingsStore& store);

// "Select all npc".
void selectAllNpcRows(SettingsStore& store);

// The pickers' callbacks. kind: "KILLING" or "AGGRESIVE".
void modifyNpcAmmo(SettingsStore& store, const QString& ammo);
void modifyNpcFormation(SettingsStore& store, const QString& formation, QStringView kind);

} // namespace velto
