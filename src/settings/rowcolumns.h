#pragma once
// The columns a row list shows: each stored row split into the fields of its
// format, one column per field. Only the view is split; the stored rows stay as
// they are, in their order.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <utility>

namespace velto {

enum class RowFormat {
    None,     // plain rows: one column, the row itself
    Npc,      // the NPC editor's rows
    GateNpc,  // a gate window's NPC rows
    LowNpc,   // the LoW gate's shorter rows: npc, Ammo, RSB
    Booster,  // the Eternal gate's boosters
    Craft,    // the assembly's craft rows
    LockNpc,  // the war tool's NPC lock rows
    Event,    // custom events
    TimedKey, // "Press:1 Every:5 Seconds*"
    Task,     // "[Profile:farm.json][Duration:120][Map:PROFILE MAP]"
};

// The format of a list field ("form.control"); None for lists of plain rows.
RowFormat rowFormatOf(QStringView field);

// A row's fields in row order, as (tag, value). A tagged row's text outside its
// brackets is passed over; a timed key row gives the tags "Press" and "Every".
QList<std::pair<QString, QString>> rowFields(RowFormat format, QStringView row);

// The columns for a set of rows: the format's own tags in their order, then every
// other tag the rows hold, in the order first met.
QStringList rowColumns(RowFormat format, const QStringList& rows);

// The value of one tag in a row; empty when the row lacks it.
QString rowValue(RowFormat format, QStringView row, QStringView tag);

// Whether a row field's values are words a user reads (an event's action, its
// condition, whom it shoots back at, a craft category), not names or figures.
bool isWordField(QStringView tag);

} // namespace velto
