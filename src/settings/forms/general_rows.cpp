/*
 * Converts between plain values and the text rows kept in the lists: NPC rows, custom event rows,
 * timed key rows and task rows. Most rows are a chain of "[tag:value]" fields; a builder writes
 * them and a reader finds each field by its tag, so the order and the spaces between fields do not
 * matter for reading. Builder and reader share their wording, some of it through the tables below
 * and some as literals repeated in both, so a changed text has to change on both sides. Nothing
 * here keeps state; only addNpcToList alters an object passed to it.
 */
#include "general_rows.h"

#include "text/text.h"

namespace velto {

namespace {

QString orDefault(const QString& value, const char* fallback)
{
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

// A tagged field's value, empty when the row lacks "[tag:" (plain bracket
// reading would return the row's text up to its first "]" instead).
QString fieldOf(QStringView row, QStringView tag)
{
    // The bracket and the colon are part of the test, so "S" is not taken for present because of
    // "[SAB:".
    const QString start = u'[' + tag.toString() + u':';
    if (!textContains(row, start))
        return {};
    return bracketValue(row, tag);
}

// Press conditions whose row carries "N%" right after the condition text.
struct PercentCondition {
    // The text offered in the condition list, and the text the row holds before the number. They
    // differ where the row puts a space before it.
    const char* condition;
    const char* prefix;
};
constexpr PercentCondition kPercentConditions[] = {
    {"Target HP is lower than", "Target HP is lower than "},
    {"Target SHD is lower than", "Target SHD is lower than"}, // no space before N
    {"When group member HP lower than", "When group member HP lower than "},
    {"HP lower than", "HP lower than "},
    {"SHD lower than", "SHD lower than "},
};

// The choice shows an "x" where the row carries the number, so the two texts are kept apart and
// readPress maps one back to the other.
const char* const kEnemyCountCondition = "More than x enemys are attacking me";
const char* const kEnemyCountWhen = "Enemys are attacking me:";

// Key "5" with "HP lower than" and number "30" gives "[event:Press][key:5][when:HP lower than
// 30%][IR:0]*". The two NPC conditions return early with a field of their own and have neither
// "when" nor "IR".
QString pressRow(const EventInput& in)
{
    const QString head = QStringLiteral("[event:Press]") + bracketField(u"key", in.key);
    if (in.condition == u"When attacking to")
        return head + bracketField(u"when attacking to", in.npc) + u'*';
    if (in.condition == u"When npc is attacking me")
        return head + bracketField(u"when npc attacking me", in.npc) + u'*';
    // Conditions without a number go into the row as they are; the checks below replace the text
    // only for those that carry one.
    QString when = in.condition;
    for (const PercentCondition& c : kPercentConditions) {
        if (in.condition == QLatin1String(c.condition))
            when = QLatin1String(c.prefix) + in.number + u'%';
    }
    // This "*" stands inside the field, before the bracket, and readPress relies on it to
    // recognise the condition.
    if (in.condition == QLatin1String(kEnemyCountCondition))
        when = QLatin1String(kEnemyCountWhen) + in.number + u'*';
    return head + bracketField(u"when", when) + QStringLiteral("[IR:0]*");
}

// Only "Diminishing returns" and "on draw fire" fill in missing minutes, 30 and 20; the ping and
// deaths rows take the minutes as given. Any other condition leaves a bare "[event:Logout]*".
QString logoutRow(const EventInput& in)
{
    const QString head = QStringLiteral("[event:Logout]");
    if (in.condition == u"Ping > than")
        return head + QStringLiteral("[when:Ping high]") + bracketField(u"ping limit", in.number) +
               bracketField(u"for", in.minutes) + u'*';
    if (in.condition == u"on deaths")
        return head +
               bracketField(u"when",
                            QStringLiteral("every ") + in.deaths + QStringLiteral(" deaths")) +
               bracketField(u"for", in.minutes) + u'*';
    if (in.condition == u"Diminishing returns")
        return head + QStringLiteral("[when:Diminishing returns]") +
               bracketField(u"rewards limit", in.number) +
               bracketField(u"for", orDefault(in.minutes, "30")) + u'*';
    // The row spells it "on draw-fire" and the condition list "on draw fire"; readLogout
    // translates back.
    if (in.condition == u"on draw fire")
        return head + QStringLiteral("[when:on draw-fire]") +
               bracketField(u"for", orDefault(in.minutes, "20")) + u'*';
    return head + u'*';
}

QString shootbackRow(const EventInput& in)
{
    const QString head = QStringLiteral("[event:Shootback on attacks] ");
    if (in.condition == u"Enemys" || in.condition == u"Everyone")
        return head + bracketField(u"to", in.condition) + u'*';
    return head + u'*';
}

// The map is written only together with a deaths condition, for example "[when:every 3 deaths]"
// followed by the destination.
QString switchMapRow(const EventInput& in)
{
    const QString head = QStringLiteral("[event:Switch map] ");
    if (in.condition == u"on deaths")
        return head +
               bracketField(u"when",
                            QStringLiteral("every ") + in.deaths + QStringLiteral(" deaths")) +
               bracketField(u"destination", in.map) + u'*';
    return head + u'*';
}

// "every 3 deaths" -> "3"; empty when the text has another shape.
QString deathsOf(QStringView when)
{
    // 6 and 7 are the lengths of "every " and " deaths": for the 14 characters of "every 3 deaths"
    // one character from position 6 is left, "3".
    if (when.startsWith(u"every ") && when.endsWith(u" deaths"))
        return when.mid(6, when.size() - 6 - 7).toString();
    return {};
}

void readPress(QStringView row, EventInput& out)
{
    out.key = fieldOf(row, u"key");
    // The NPC forms come first because pressRow gives them no "when" field to read.
    if (textContains(row, u"[when attacking to:")) {
        out.condition = QStringLiteral("When attacking to");
        out.npc = fieldOf(row, u"when attacking to");
        return;
    }
    if (textContains(row, u"[when npc attacking me:")) {
        out.condition = QStringLiteral("When npc is attacking me");
        out.npc = fieldOf(row, u"when npc attacking me");
        return;
    }
    const QString when = fieldOf(row, u"when");
    // Stands for conditions without a number; a match below replaces it with the wording of the
    // condition list.
    out.condition = when;
    for (const PercentCondition& c : kPercentConditions) {
        const QLatin1String prefix(c.prefix);
        if (when.startsWith(prefix) && when.endsWith(u'%')) {
            out.condition = QLatin1String(c.condition);
            // The last 1 drops the "%": "HP lower than 30%" has 17 characters and a prefix of 14,
            // which leaves "30".
            out.number = when.mid(prefix.size(), when.size() - prefix.size() - 1);
            return;
        }
    }
    const QLatin1String enemies(kEnemyCountWhen);
    if (when.startsWith(enemies) && when.endsWith(u'*')) {
        out.condition = QLatin1String(kEnemyCountCondition);
        out.number = when.mid(enemies.size(), when.size() - enemies.size() - 1);
    }
}

void readLogout(QStringView row, EventInput& out)
{
    // A "when" text that matches none of the cases leaves the condition empty, with the minutes
    // still read.
    const QString when = fieldOf(row, u"when");
    out.minutes = fieldOf(row, u"for");
    if (when == u"Ping high") {
        out.condition = QStringLiteral("Ping > than");
        out.number = fieldOf(row, u"ping limit");
    } else if (when == u"Diminishing returns") {
        out.condition = when;
        out.number = fieldOf(row, u"rewards limit");
    } else if (when == u"on draw-fire") {
        out.condition = QStringLiteral("on draw fire");
    } else if (!deathsOf(when).isEmpty()) {
        out.condition = QStringLiteral("on deaths");
        out.deaths = deathsOf(when);
    }
}

// Start and end texts of the part that eventPart cuts out and withEventPart replaces. The healing
// part is the number between "lower than " and "%"; the others run up to the closing bracket.
QString partStart(EventPart part)
{
    switch (part) {
    case EventPart::Key:
        return QStringLiteral("[key:");
    case EventPart::HealingCondition:
        return QStringLiteral("lower than ");
    case EventPart::Target:
        return QStringLiteral("[when attacking to:");
    }
    return {};
}

QString partEnd(EventPart part)
{
    return part == EventPart::HealingCondition ? QStringLiteral("%") : QStringLiteral("]");
}

} // namespace

// ---- NPC rows

QString buildNpcRow(const NpcRowValues& v)
{
    // Fields with a fallback are never written empty, while the others, such as Circles, can come
    // out as "[Circles:]". There is no DefensiveAbilityKey here; it joins the row once
    // withNpcField sets it.
    const std::pair<const char*, QString> fields[] = {
        {"npc", v.name},
        {"Distance", orDefault(v.distance, "600")},
        {"Ammo", orDefault(v.ammo, "x-1")},
        {"Priority", orDefault(v.priority, "0")},
        {"Circles", v.circles},
        {"Formation", orDefault(v.killingFormation, "0")},
        {"targetOutsideGrid", orDefault(v.targetOutsideGrid, "1")},
        {"SAB", orDefault(v.sab, "0")},
        {"SabHeroShd", orDefault(v.sabShield, "50")},
        {"S", orDefault(v.attackRule, "0")},
        {"ChaseNpc", orDefault(v.chase, "0")},
        {"RSB", orDefault(v.rsb, "0")},
        {"DragToPortal", orDefault(v.dragToPortal, "0")},
        {"EnergyLeech", v.energyLeech},
        {"CargoBox", v.cargoBox},
        {"AggresiveConf", v.aggressiveConf},
        {"AggresiveFormation", orDefault(v.aggressiveFormation, "0")},
        {"ShootTillDeath", v.shootTillDeath},
    };
    QString row;
    for (const auto& [tag, value] : fields)
        row += bracketField(QString::fromLatin1(tag), value) + u' ';
    return row;
}

// An index of -1 adds a row; any other value overwrites the row at that index as a whole, fields
// set later included.
void addNpcToList(ListModel& list, const NpcRowValues& v, qsizetype index)
{
    if (index == -1)
        list.add(buildNpcRow(v));
    else
        list.setRow(index, buildNpcRow(v));
}

QString readNpcField(QStringView row, QStringView tag)
{
    return fieldOf(row, tag);
}

QString withNpcField(QStringView row, QStringView tag, QStringView value, QStringView separator)
{
    const QString field = bracketField(tag, value);
    if (!row.contains(tag.toString() + u':', Qt::CaseInsensitive))
        return row.toString() + separator.toString() + field;
    // Replaces the whole old field, so "[Distance:600]" becomes "[Distance:700]" while a 600 in
    // another field stays.
    return replaceAll(row, bracketField(tag, readNpcField(row, tag)), field);
}

// Matches any part of the name in any case, so longer names that contain one of these get the rule
// too. An empty result means no special rule, and buildNpcRow writes "0".
QString attackRuleForNewNpc(QStringView name)
{
    static const char* const kTakenAnyway[] = {"Charopos",  "Styxus", "Cubikon",
                                               "Invoke",    "Agatus", "Boss Curcubitor",
                                               "Meteoroid", "Referee"};
    for (const char* n : kTakenAnyway) {
        if (name.contains(QLatin1String(n), Qt::CaseInsensitive))
            return QStringLiteral("eveniftaken");
    }
    return {};
}

bool npcListed(const ListModel& list, QStringView name)
{
    // With tag and closing bracket in the search text, "Curcubitor" is not found in a row for
    // "Boss Curcubitor".
    const QString field = bracketField(u"npc", name);
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.row(i).contains(field, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// From "0" the steps are 2, 1, 2 and so on; "0" does not come back. Empty for any other text,
// which the caller takes as no change.
QString nextAggressiveConf(QStringView current)
{
    if (current == u"0" || current == u"1")
        return QStringLiteral("2");
    if (current == u"2")
        return QStringLiteral("1");
    return {};
}

// ---- custom event rows

QString buildEventRow(const EventInput& in)
{
    // The action names are those of eventActions and also the "event" values readEventRow branches
    // on. An unknown action gives an empty row.
    if (in.action == u"Press")
        return pressRow(in);
    if (in.action == u"Logout")
        return logoutRow(in);
    if (in.action == u"Shootback on attacks")
        return shootbackRow(in);
    if (in.action == u"Switch map")
        return switchMapRow(in);
    return {};
}

EventInput readEventRow(QStringView row)
{
    // Fields the row does not have stay empty. Conditions come back in the wording of
    // eventConditions, so the result can be set in the editor and built again.
    EventInput out;
    out.action = fieldOf(row, u"event");
    if (out.action == u"Press") {
        readPress(row, out);
    } else if (out.action == u"Logout") {
        readLogout(row, out);
    } else if (out.action == u"Shootback on attacks") {
        out.condition = fieldOf(row, u"to");
    } else if (out.action == u"Switch map") {
        // The condition is derived from the deaths count, since "on deaths" itself is not written
        // to the row.
        out.deaths = deathsOf(fieldOf(row, u"when"));
        if (!out.deaths.isEmpty())
            out.condition = QStringLiteral("on deaths");
        out.map = fieldOf(row, u"destination");
    }
    return out;
}

QStringList eventActions(bool warTool)
{
    if (warTool)
        return {"Press", "Shootback on attacks"};
    return {"Press", "Logout", "Shootback on attacks", "Switch map"};
}

// The row builders compare these texts letter for letter. One changed here alone would miss its
// case, and a percent condition would then be written without its number.
QStringList eventConditions(QStringView action, bool warTool)
{
    if (action == u"Press") {
        QStringList list{"Attacked",
                         "HP lower than",
                         "SHD lower than",
                         "When attacking to",
                         "When npc is attacking me",
                         "Enemy arround",
                         "When group member HP lower than",
                         "To stay cloaked",
                         "Infected",
                         "Reflector Ability",
                         "Ability",
                         "Slowed",
                         "STICKY BOMB - PEM",
                         "STICKY BOMB - ISH",
                         "Target HP is lower than"};
        // The additions for the war tool are made between the other entries, so the list keeps one
        // order in both modes.
        if (warTool)
            list << QStringLiteral("Target SHD is lower than");
        list << QStringLiteral("Activate Energy-Leech");
        if (warTool)
            list << QLatin1String(kEnemyCountCondition);
        return list;
    }
    if (action == u"Logout")
        return {"Diminishing returns", "Ping > than", "on draw fire", "on deaths"};
    if (action == u"Shootback on attacks")
        return {"Enemys", "Everyone"};
    if (action == u"Switch map")
        return {"on deaths"};
    return {};
}

QString eventPart(QStringView row, EventPart part)
{
    return textBetween(row, partStart(part), partEnd(part));
}

QString withEventPart(QStringView row, EventPart part, QStringView old, QStringView value)
{
    const QString start = partStart(part);
    const QString end = partEnd(part);
    // The old value is matched together with its start and end texts: changing key 5 to 6 turns
    // "[key:5]" into "[key:6]" and leaves other fives alone. Pass as old what eventPart returned
    // for the same part.
    return replaceAll(row, start + old.toString() + end, start + value.toString() + end);
}

// ---- timed key rows

QString timedKeyRow(const TimedKey& k)
{
    // Gives "Press:5 Every:10 Seconds*". readTimedKeyRow cuts at these same words, spaces
    // included.
    return QStringLiteral("Press:") + k.key + QStringLiteral(" Every:") + k.seconds +
           QStringLiteral(" Seconds*");
}

TimedKey readTimedKeyRow(QStringView row)
{
    return {textBetween(row, u"Press:", u" Every:"), textBetween(row, u" Every:", u" Seconds*")};
}

std::optional<QString> makeTimedKeyRow(const QString& key, const QString& seconds)
{
    bool number = false;
    const double delay = seconds.trimmed().toDouble(&number);
    // Refuses an empty key, text that is no number, and zero or less. Fractions such as "0.5"
    // pass.
    if (key.isEmpty() || !number || delay <= 0)
        return std::nullopt;
    // The seconds are stored as typed; trimming served only the check.
    return timedKeyRow({key, seconds});
}

// ---- task rows

QString taskRow(const TaskRow& t)
{
    return bracketField(u"Profile", t.profile) + bracketField(u"Duration", t.minutes) +
           bracketField(u"Map", t.map);
}

TaskRow readTaskRow(QStringView row)
{
    // The values fill the members by position, so their order has to follow the declaration of
    // TaskRow.
    return {fieldOf(row, u"Profile"), fieldOf(row, u"Duration"), fieldOf(row, u"Map")};
}

bool fitsRowValue(QStringView value)
{
    // A value ends at the first "]", and a "[" could start something that reads like another
    // field. Empty text passes, so callers that need a value test for that themselves.
    return !value.contains(u'[') && !value.contains(u']');
}

} // namespace velto
