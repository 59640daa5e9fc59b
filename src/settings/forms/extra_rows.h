#pragma once
// Row formats and fixed catalogues of the performance, palladium, dispatch, guardian,
// Behemoth, Cubikon, Mimesis, quests, assembly and
// labyrinth windows: plain functions over text, no store and no window.

#include "text/lists.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace velto {

// ---- Retrievers (the DISPATCH section) ----

// The names offered in the retriever box, in order.
const QStringList& retrieverNames();
// DISPATCH body: each retriever preceded by CR LF, then one CR LF.
QString dispatchBody(const ListModel& retrievers);
// A name is refused when any row already contains it, in any letter case.
bool canAddRetriever(const ListModel& retrievers, QStringView name);

// ---- Palladium hangars ----

// Ship names from the account statistics text: its HANGAR_LIST value, one
// "[ship:ship_x][id:n]" line per ship, "ship_" removed. Nothing when the value is
// empty, so the boxes keep what they had.
std::optional<QStringList> hangarNames(QStringView accountStatistics);

// ---- Behemoth maps ----

struct MapCoords {
    QString x;
    QString y;
};
// The standard coordinates the map box gives a map; nothing for other maps.
std::optional<MapCoords> behemothCoords(QStringView map);

// ---- Group categories ----

// A member is added when no row contains the name (any case) and it has more than
// one character.
bool canAddCategoryMember(const ListModel& members, QStringView name);

// ---- Quests ----

// Catalogue lines worth reading: those longer than one character, in file order.
QStringList questCatalogueLines(QStringView catalogue);
QString questName(QStringView line);
QString questId(QStringView line);
QString questLevel(QStringView line);
// Names the quest picker lists for a level: "ALL" lists every line.
QStringList questNamesForLevel(const QStringList& lines, QStringView level);
// Every line carrying that name, in file order.
QStringList questLinesNamed(const QStringList& lines, QStringView name);
// The id of the last line carrying that name.
std::optional<QString> questIdNamed(const QStringList& lines, QStringView name);
// Separator lines can be listed but never added.
bool isQuestSeparator(QStringView name);
// The quest that needs MCB-50 ammo in the user bar.
bool questNeedsMcbAmmo(const QStringList& lines, QStringView name);
// Index of the last row containing text (exact case), or -1.
int lastRowContaining(const QStringList& rows, QStringView text);
// QUESTDO body right after an add: every row longer than one character, each
// followed by CR LF. (At close the body is the plain list text.)
QString questBodyAfterAdd(const ListModel& toDo);
// Names of the rows of a QUESTDO body, one per row longer than one character, so
// the two to-do lists stay parallel even for rows without a name field.
QStringList questNamesFromBody(QStringView body);

// ---- Assembly ----

// The nine categories the category box offers; "cbs" is reached by typing.
const QStringList& craftCategories();
// Items of a category, exact name; any other text gives none.
QStringList craftItems(QStringView category);
QString craftRow(const QString& item, const QString& amount, const QString& category);
struct CraftRow {
    QString item;
    QString amount;
    QString category;
};
CraftRow parseCraftRow(QStringView row);
// An amount is taken as typed once it reads as a whole number above 0.
bool isCraftAmount(const QString& text);
// The amount edit of one row: its field "[amount:" old "]" becomes the new amount
// wherever it occurs; a row without "amount:" gets " [amount:" new "]" appended.
QString withCraftAmount(const QString& row, const QString& oldAmount, const QString& amount);

// ---- NPC presets ----

// The NPC rows the Behemoth and labyrinth presets put into the NPC list.
QStringList behemothNpcRows();
QStringList labyrinthNpcRows();

} // namespace velto
