/*
 * Splits the text rows of list controls into tag and value pairs, so that a list can be treated as
 * a table with columns. rowFormatOf finds the format from the list's store field, rowFields parses
 * a row by that format, and rowColumns and rowValue build on rowFields. Rows are only read, and
 * nothing but the constant tag tables is kept between calls.
 */
#include "rowcolumns.h"

#include "text/text.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace velto {

namespace {

// The tags a format has from the start, in column order. rowColumns begins with them, so these
// columns exist even when no row holds the tag. The lists are static, so the returned reference
// stays valid.
const QStringList& ownTags(RowFormat format)
{
    static const QStringList none;
    static const QStringList npc{u"npc"_s,
                                 u"Distance"_s,
                                 u"Ammo"_s,
                                 u"Priority"_s,
                                 u"Circles"_s,
                                 u"Formation"_s,
                                 u"targetOutsideGrid"_s,
                                 u"SAB"_s,
                                 u"SabHeroShd"_s,
                                 u"S"_s,
                                 u"ChaseNpc"_s,
                                 u"RSB"_s,
                                 u"DragToPortal"_s,
                                 u"EnergyLeech"_s,
                                 u"CargoBox"_s,
                                 u"AggresiveConf"_s,
                                 u"AggresiveFormation"_s,
                                 u"ShootTillDeath"_s};
    static const QStringList gate{u"npc"_s, u"Ammo"_s, u"Distance"_s, u"RSB"_s, u"Formation"_s};
    static const QStringList low{u"npc"_s, u"Ammo"_s, u"RSB"_s};
    static const QStringList booster{u"Booster"_s, u"Priority"_s};
    static const QStringList craft{u"item"_s, u"amount"_s, u"category"_s};
    static const QStringList lock{u"npc"_s, u"Ammo"_s};
    static const QStringList event{u"event"_s, u"key"_s, u"when"_s};
    static const QStringList timed{u"Press"_s, u"Every"_s};
    static const QStringList task{u"Profile"_s, u"Duration"_s, u"Map"_s};
    // With no default case, a compiler that checks enum switches can warn when a new format has no
    // tags here.
    switch (format) {
    case RowFormat::Npc:
        return npc;
    case RowFormat::GateNpc:
        return gate;
    case RowFormat::LowNpc:
        return low;
    case RowFormat::Booster:
        return booster;
    case RowFormat::Craft:
        return craft;
    case RowFormat::LockNpc:
        return lock;
    case RowFormat::Event:
        return event;
    case RowFormat::TimedKey:
        return timed;
    case RowFormat::Task:
        return task;
    case RowFormat::None:
        break;
    }
    return none;
}

// "[tag:value]" fields; the value runs to the next "]".
QList<std::pair<QString, QString>> bracketFields(QStringView row)
{
    QList<std::pair<QString, QString>> out;
    qsizetype at = 0;
    while (true) {
        const qsizetype open = row.indexOf(u'[', at);
        if (open < 0)
            break;
        // A "[" that is never closed ends the walk; the fields found before it are kept.
        const qsizetype close = row.indexOf(u']', open + 1);
        if (close < 0)
            break;
        const QStringView field = row.mid(open + 1, close - open - 1);
        const qsizetype colon = field.indexOf(u':');
        // The first colon splits, so a value may hold more of them: "[when:a:b]" gives "a:b".
        // "[key:]" is kept with an empty value, while a field with no colon or no tag is dropped.
        if (colon > 0)
            out.append({field.left(colon).toString(), field.mid(colon + 1).toString()});
        // Going on behind the "]" skips text between fields, such as the "*" that ends an event
        // row.
        at = close + 1;
    }
    return out;
}

QList<std::pair<QString, QString>> timedKeyFields(QStringView row)
{
    // "Press:" key " Every:" seconds " Seconds*"
    QList<std::pair<QString, QString>> out;
    if (!row.startsWith(u"Press:"))
        return out;
    const qsizetype every = row.indexOf(u" Every:");
    // 6 is the length of "Press:" and 7 that of " Every:". In "Press:1 Every:5 Seconds*" the
    // second part starts at 7, so the key is the one character at 6 and the seconds start at 14.
    // Without " Every:" the length -1 takes the whole rest as the key.
    out.append({u"Press"_s, row.mid(6, every < 0 ? -1 : every - 6).toString()});
    if (every >= 0) {
        QStringView seconds = row.mid(every + 7);
        if (const qsizetype end = seconds.indexOf(u" Seconds"); end >= 0)
            seconds = seconds.left(end);
        out.append({u"Every"_s, seconds.toString()});
    }
    return out;
}

} // namespace

RowFormat rowFormatOf(QStringView field)
{
    const qsizetype dot = field.indexOf(u'.');
    if (dot < 0)
        return RowFormat::None;
    const QStringView form = field.left(dot);
    const QStringView control = field.mid(dot + 1);
    // Several windows use this control name, so the form decides.
    if (control == u"list_npc_details") {
        if (form == u"frmSettings_Npc")
            return RowFormat::Npc;
        if (form == u"frmWarToolSettings")
            return RowFormat::LockNpc;
        // Has to stand before the "frmGG_" test, which would match this form too and give it the
        // gate columns Distance and Formation.
        if (form == u"frmGG_LoW_Settings")
            return RowFormat::LowNpc;
        if (form.startsWith(u"frmGG_"))
            return RowFormat::GateNpc;
        return RowFormat::None;
    }
    if (control == u"ListEvents" && (form == u"frmSettings" || form == u"frmWarToolSettings"))
        return RowFormat::Event;
    if (field == u"frmGG_EternalBL_Settings.ListEternalBoosters")
        return RowFormat::Booster;
    if (field == u"frmAssembly.ListCraftItemList")
        return RowFormat::Craft;
    if (field == u"frmSettings.ListTimedKeys")
        return RowFormat::TimedKey;
    if (field == u"frmSettings.ListMaps_loop")
        return RowFormat::Task;
    return RowFormat::None;
}

QList<std::pair<QString, QString>> rowFields(RowFormat format, QStringView row)
{
    switch (format) {
    case RowFormat::None:
        return {};
    case RowFormat::TimedKey:
        return timedKeyFields(row);
    // All other formats are bracketed, so a new bracketed one needs no case here; one written
    // differently does.
    default:
        return bracketFields(row);
    }
}

QStringList rowColumns(RowFormat format, const QStringList& rows)
{
    if (format == RowFormat::None)
        return {};
    QStringList columns = ownTags(format);
    // The set answers whether a tag is known, the list keeps the order.
    QSet<QString> seen(columns.cbegin(), columns.cend());
    // Tags beyond the format's own follow in order of first appearance: an event row with "[IR:0]"
    // adds the column IR after event, key and when. Letter case counts, so "ammo" would stand
    // beside "Ammo".
    for (const QString& row : rows) {
        for (const auto& [tag, value] : rowFields(format, row)) {
            Q_UNUSED(value)
            if (!seen.contains(tag)) {
                seen.insert(tag);
                columns << tag;
            }
        }
    }
    return columns;
}

QString rowValue(RowFormat format, QStringView row, QStringView tag)
{
    // The first field with the tag wins if a row repeats it. A missing field and an empty one both
    // give empty text. The row is parsed again on each call.
    for (const auto& [t, value] : rowFields(format, row))
        if (t == tag)
            return value;
    return {};
}

// Goes by the tag alone, whatever the row format, and letter case counts. "to" is in no format's
// own tags, so it becomes a column only when a row holds it.
bool isWordField(QStringView tag)
{
    return tag == u"event" || tag == u"when" || tag == u"to" || tag == u"category";
}

} // namespace velto
