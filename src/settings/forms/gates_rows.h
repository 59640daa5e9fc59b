#pragma once
// Rows of the galaxy gate lists, the Eternal booster list and the war tool's NPC
// lock list: tagged fields "[tag:value]", each value running to the next "]".

#include "text/lists.h"

#include <QString>
#include <QStringView>

namespace velto {

// One NPC of a gate list.
struct GateNpc {
    QString npc;
    QString ammo;
    QString distance;
    QString rsb; // "1" use RSB-75
    QString formation;
    QString kamikaze;        // ABG rows only
    QString aggressiveChase; // only once the menu has set it

    bool operator==(const GateNpc&) const = default;
};

enum class GateRowShape {
    Standard, // npc, Ammo, Distance, RSB, Formation, one space apart
    Abg,      // the same, then Kamikaze
    LoW,      // npc, Ammo, RSB, with nothing between them
};

// The fields of the shape in their order; AggressiveChase follows after one
// space when it is set.
QString buildGateRow(const GateNpc& npc, GateRowShape shape);
GateNpc readGateRow(QStringView row);

// The value of a field; empty when the row has no such field.
QString gateRowField(QStringView row, QStringView tag);

// Replaces the field's value wherever it stands; when the row holds no tag + ":"
// in any letter case the field is appended after one space instead.
QString setGateField(QStringView row, QStringView tag, QStringView value);
// The same on every selected row.
void setGateField(ListModel& list, QStringView tag, QStringView value);

struct Booster {
    QString name;
    QString priority; // 1 ... 10

    bool operator==(const Booster&) const = default;
};

QString buildBoosterRow(const Booster& booster);
Booster readBoosterRow(QStringView row);
// Replaces the priority; a row without "Priority:" gets the field after two spaces.
QString setBoosterPriority(QStringView row, QStringView priority);
void setBoosterPriority(ListModel& list, QStringView priority);

// A row of the war tool's NPC lock list.
struct LockNpc {
    QString npc;
    QString ammo;

    bool operator==(const LockNpc&) const = default;
};

QString buildLockRow(const LockNpc& npc);
LockNpc readLockRow(QStringView row);
// Appends a lock row unless the name is shorter than five characters or a row
// already holds "[npc:" + name + "]" in any letter case. True when added.
bool addLockNpc(ListModel& list, const QString& name, const QString& ammo);

} // namespace velto
