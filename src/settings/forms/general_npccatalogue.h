#pragma once
// The NPC names offered for picking: the names the engine matches against what
// it sees in the game, letter for letter.

#include "text/lists.h"

#include <QStringList>
#include <QStringView>

namespace velto {

// Choices of the map-or-category combo, the empty item included.
const QStringList& npcMapChoices();
// Names of one choice: a map "x-1" ... "x-8" or a category; nothing for any other text.
QStringList npcNamesForChoice(QStringView choice);
// Clears the name list and adds the names of the choice.
void fillNpcNames(ListModel& names, QStringView choice);

// The target lists; each only appends.
void addAlienNpcs(ListModel& list);
void addBossNpcs(ListModel& list);
void addPirateAndEventNpcs(ListModel& list);
void addUberNpcs(ListModel& list);
void addShipNpcs(ListModel& list);
void addInvokeNpcs(ListModel& list);
void addSpecialNpcs(ListModel& list);
void addMimesisNpcs(ListModel& list);
// Every target list in the order the target dialog shows them.
QStringList targetNpcNames();

// The PET locator's NPCs.
const QStringList& petLocatorNpcs();

} // namespace velto
