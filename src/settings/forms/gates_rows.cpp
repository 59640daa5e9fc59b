#include "gates_rows.h"

#include "text/text.h"

namespace velto {

namespace {

constexpr QStringView kNpc = u"npc";
constexpr QStringView kAmmo = u"Ammo";
constexpr QStringView kDistance = u"Distance";
constexpr QStringView kRsb = u"RSB";
constexpr QStringView kFormation = u"Formation";
constexpr QStringView kKamikaze = u"Kamikaze";
constexpr QStringView kAggressiveChase = u"AggressiveChase";
constexpr QStringView kBooster = u"Booster";
constexpr QStringView kPriority = u"Priority";

// The setters look for tag + ":" anywhere and in any case, as the lists always have.
bool holdsTag(QStringView row, QStringView tag)
{
    QString marker = tag.toString();
    marker += u':';
    return row.contains(marker, Qt::CaseInsensitive);
}

// Replaces every "[tag:old]" by "[tag:value]", old being the row's own value.
QString replaceField(QStringView row, QStringView tag, QStringView value)
{
    return replaceAll(row, bracketField(tag, gateRowField(row, tag)), bracketField(tag, value));
}

template <typename EditRow> void editSelected(ListModel& list, EditRow edit)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.isSelected(i))
            list.setRow(i, edit(list.row(i)));
    }
}

} // namespace

// Returns empty text both for a missing field and for one with an empty value; callers cannot tell
// the two apart.
QString gateRowField(QStringView row, QStringView tag)
{
    QString open;
    open += u'[';
    open += tag;
    open += u':';
    if (!textContains(row, open))
        return {};
    return bracketValue(row, tag);
}

// The LoW shape has no spaces between its first three fields and omits distance and formation:
// "[npc:X][Ammo:Y][RSB:Z]". In any shape the chase field is added only when it has a value.
QString buildGateRow(const GateNpc& npc, GateRowShape shape)
{
    QString row;
    if (shape == GateRowShape::LoW) {
        row = bracketField(kNpc, npc.npc) + bracketField(kAmmo, npc.ammo) +
              bracketField(kRsb, npc.rsb);
    } else {
        row = bracketField(kNpc, npc.npc) + u' ' + bracketField(kAmmo, npc.ammo) + u' ' +
              bracketField(kDistance, npc.distance) + u' ' + bracketField(kRsb, npc.rsb) + u' ' +
              bracketField(kFormation, npc.formation);
        if (shape == GateRowShape::Abg)
            row += u' ' + bracketField(kKamikaze, npc.kamikaze);
    }
    if (!npc.aggressiveChase.isEmpty())
        row += u' ' + bracketField(kAggressiveChase, npc.aggressiveChase);
    return row;
}

GateNpc readGateRow(QStringView row)
{
    return {gateRowField(row, kNpc),
            gateRowField(row, kAmmo),
            gateRowField(row, kDistance),
            gateRowField(row, kRsb),
            gateRowField(row, kFormation),
            gateRowField(row, kKamikaze),
            gateRowField(row, kAggressiveChase)};
}

// Setting Ammo to B turns "[npc:X] [Ammo:A]" into "[npc:X] [Ammo:B]", and "[npc:X]" gains "
// [Ammo:B]" at its end.
QString setGateField(QStringView row, QStringView tag, QStringView value)
{
    if (!holdsTag(row, tag))
        return row.toString() + u' ' + bracketField(tag, value);
    return replaceField(row, tag, value);
}

void setGateField(ListModel& list, QStringView tag, QStringView value)
{
    editSelected(list, [&](const QString& row) { return setGateField(row, tag, value); });
}

QString buildBoosterRow(const Booster& booster)
{
    return bracketField(kBooster, booster.name) + u' ' + bracketField(kPriority, booster.priority);
}

Booster readBoosterRow(QStringView row)
{
    return {gateRowField(row, kBooster), gateRowField(row, kPriority)};
}

QString setBoosterPriority(QStringView row, QStringView priority)
{
    // An added priority follows two spaces, while buildBoosterRow writes one.
    if (!holdsTag(row, kPriority))
        return row.toString() + QStringLiteral("  ") + bracketField(kPriority, priority);
    return replaceField(row, kPriority, priority);
}

void setBoosterPriority(ListModel& list, QStringView priority)
{
    editSelected(list, [&](const QString& row) { return setBoosterPriority(row, priority); });
}

QString buildLockRow(const LockNpc& npc)
{
    return bracketField(kNpc, npc.npc) + u' ' + bracketField(kAmmo, npc.ammo);
}

LockNpc readLockRow(QStringView row)
{
    return {gateRowField(row, kNpc), gateRowField(row, kAmmo)};
}

bool addLockNpc(ListModel& list, const QString& name, const QString& ammo)
{
    // Too short, or a name the row format cannot hold: ignored, as a short one is.
    if (name.size() < 5 || name.contains(u'[') || name.contains(u']'))
        return false;
    // The closing bracket makes this a whole-name match: "Alpha" is not blocked by a row for
    // "Alpha2", but is by "ALPHA", whatever its ammo.
    const QString field = bracketField(kNpc, name);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.row(i).contains(field, Qt::CaseInsensitive))
            return false;
    }
    return list.add(buildLockRow({name, ammo}));
}

} // namespace velto
