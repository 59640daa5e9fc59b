#pragma once
// Row formats of the general settings lists: NPC rows, custom event rows,
// timed key rows and task rows. Pure functions over texts.

#include "text/lists.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace velto {

// ---- NPC rows: "[npc:Saimon] [Distance:600] ... [ShootTillDeath:1] "

// The values a new row is built from; an empty value takes the field's default
// where the field has one.
struct NpcRowValues {
    QString name;
    QString distance;
    QString ammo;
    QString priority;
    QString circles;
    QString sab;
    QString sabShield;
    QString attackRule;
    QString chase;
    QString rsb;
    QString dragToPortal;
    QString energyLeech;
    QString aggressiveConf;
    QString aggressiveFormation;
    QString killingFormation;
    QString targetOutsideGrid;
    QString shootTillDeath;
    QString cargoBox;
};

QString buildNpcRow(const NpcRowValues& v);
// Appends the built row when index is -1, else replaces the row at index.
void addNpcToList(ListModel& list, const NpcRowValues& v, qsizetype index = -1);

// The value between "[tag:" and the next "]"; empty when the row has no such field.
QString readNpcField(QStringView row, QStringView tag);
// The row with the field set: each "[tag:old]" becomes "[tag:value]", where old
// is the row's own value; a row with no "tag:" at all (any letter case) gets the
// field appended after separator instead.
QString withNpcField(QStringView row, QStringView tag, QStringView value,
                     QStringView separator = {});

// Attack rule of a newly added NPC: those that others may not take from us are
// attacked even if taken.
QString attackRuleForNewNpc(QStringView name);
// True when a row already holds "[npc:name]", letter case aside.
bool npcListed(const ListModel& list, QStringView name);
// The aggressive configuration label's next value on a click; empty: no change.
QString nextAggressiveConf(QStringView current);

// ---- custom event rows: "[event:Press][key:5][when:HP lower than 40%][IR:0]*"

struct EventInput {
    QString action;    // "Press", "Logout", "Shootback on attacks", "Switch map"
    QString condition; // as the condition combo lists it
    QString key;       // Press
    QString number;    // a percentage, the ping limit, the rewards limit or the enemy count
    QString minutes;   // Logout: for how long
    QString deaths;    // Logout and Switch map "on deaths"
    QString map;       // Switch map: destination
    QString npc;       // Press "When attacking to" / "When npc is attacking me"

    bool operator==(const EventInput&) const = default;
};

// The key goes in as given. A condition the builder does not know gives the
// action's bare row; an unknown action gives the empty text.
QString buildEventRow(const EventInput& in);
// Reads back a row the builder made.
EventInput readEventRow(QStringView row);

// The actions a window offers, and the conditions of an action; the war tool
// offers two actions only but two more "Press" conditions.
QStringList eventActions(bool warTool = false);
QStringList eventConditions(QStringView action, bool warTool = false);

// What the event editor changes on the selected rows.
enum class EventPart { Key, HealingCondition, Target };
// The part's value in a row (the editor takes it from the last selected row).
QString eventPart(QStringView row, EventPart part);
// The row with the part's text "old" replaced by "value" wherever it stands.
QString withEventPart(QStringView row, EventPart part, QStringView old, QStringView value);

// ---- timed key rows: "Press:1 Every:5 Seconds*"

struct TimedKey {
    QString key;
    QString seconds;
    bool operator==(const TimedKey&) const = default;
};
QString timedKeyRow(const TimedKey& k);
TimedKey readTimedKeyRow(QStringView row);
// The row for the answers, or nothing when the key is empty or the delay is not
// a number above 0.
std::optional<QString> makeTimedKeyRow(const QString& key, const QString& seconds);

// ---- task rows: "[Profile:farm.json][Duration:120][Map:PROFILE MAP]"

struct TaskRow {
    QString profile;
    QString minutes;
    QString map;
    bool operator==(const TaskRow&) const = default;
};
// Typed text that a row can hold as one field's value: a "[" or "]" would end
// the value early (or start another field), and the engine would read another.
bool fitsRowValue(QStringView value);

QString taskRow(const TaskRow& t);
TaskRow readTaskRow(QStringView row);

} // namespace velto
