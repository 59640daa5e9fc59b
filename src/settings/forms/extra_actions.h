#pragma once
// What the buttons, menus and close boxes of the performance, palladium, dispatch,
// group, guardian, Behemoth, Cubikon, Mimesis, quests,
// assembly and labyrinth windows do to the store. Windows call these and stay
// views; the section bodies they return belong to the profile.

#include "settings/settingsstore.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace velto {

class Prompter;

// ---- Behemoth killer ----

// Gives map box 1, 2 or 3 its map's standard coordinates (a click on the box
// does this even when its text stays the same).
void adjustCords(SettingsStore& store, int map);
// "Set NPC list": ticks "Activate Task" and replaces the NPC list with the
// Behemoth rows.
void SetNpcList(SettingsStore& store);

// ---- Cubikon killer ----

// On opening: the movement type stored in the selected profile file. A missing
// key reads as "0" and, like an empty one, counts as "1".
void openCubikonDialog(SettingsStore& store, const QString& profileMovementType);
// Movement image 1 or 2 clicked: switches between the two types.
void clickCubikonMovement(SettingsStore& store, int image);
// Whether image 1 or 2 shows raised for a movement type; nothing when the type is
// neither, and then neither image changes.
std::optional<bool> cubikonImageRaised(QStringView movementType, int image);
// Closing the dialog is the only moment the enable box reaches the profile.
void closeCubikonDialog(SettingsStore& store);

// ---- Retrievers and group categories ----

// Adds the chosen retriever; false when it is already listed.
bool addRetriever(SettingsStore& store);
// The DISPATCH body, stored when the retriever dialog closes.
QString getDispatchList(const SettingsStore& store);
// Adds the chosen saved player to the category's members.
bool addCategoryMember(SettingsStore& store);
// "Accept": makes the category folder inside the group folder and copies each
// member's ".dat" file into it; then empties the members and the name and lists
// the categories again. Each step passes over its own failure; a name that would
// leave the group folder makes nothing.
void acceptGroupCategory(SettingsStore& store, const QString& groupFolder);

// ---- Palladium seller ----

// "Update list of ships": both hangar boxes from "account_statistics.json" in the
// data folder; a missing file or an empty list leaves them as they were.
void refreshHangarLists(SettingsStore& store, const QString& dataFolder);

// ---- Quests ----

// Keeps the catalogue text and lists all its quests.
void loadQuestFile(SettingsStore& store, const QString& catalogue);
// Reads "Templates/quests_data.ini" of the data folder into the quest lists;
// false when the file is there but cannot be read (a missing one lists nothing).
bool loadQuestCatalogue(SettingsStore& store, const QString& dataFolder);
// A click on a picker row: shows that quest's id.
void showQuestId(SettingsStore& store, int row);
// Adds the picked quest to both to-do lists. Returns the new QUESTDO body, or
// nothing when no quest is picked or it is a separator; after an add the caller
// sends one Down key to the focused control.
std::optional<QString> addQuest_TODO(SettingsStore& store, Prompter& prompter);
// Removes the selected to-do rows from both lists; the body follows at close.
void RemoveTODOQuest(SettingsStore& store);
// The QUESTDO body stored when the quests window closes.
QString questToDoBody(const SettingsStore& store);
// A loaded QUESTDO body fills both to-do lists; an empty body leaves them.
void fillQuestToDo(SettingsStore& store, QStringView body, Prompter* prompter = nullptr);

// ---- Assembly ----

// Asks how many and appends a craft row for the picked item.
bool addCraftItem(SettingsStore& store, Prompter& prompter);
// "Edit Ammount": asks for a new amount for the selected craft rows.
void editCraftAmount(SettingsStore& store, Prompter& prompter);
// The ASSEMBLY_SETTINGS body, stored when the assembly window closes.
QString GetAssemblyListToSave(const SettingsStore& store);

// ---- Labyrinth ----

// "Add NPCs to list": ticks "Activate Task", replaces the NPC list with the
// labyrinth rows and says so.
void addLabyrinthNpcs(SettingsStore& store, Prompter& prompter);

} // namespace velto
